/*
 * Writes the frame common to the IOF documents into a byte array, leaving the root element open so
 * that a writer can add its own elements before finish().
 */
#include "iofdocument.h"

IofDocument::IofDocument(const char *root, const IofXml::EventInfo &event, const QDateTime &now,
                         QStringView prefixed, const QString &prefix) {
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(2);
    m_xml.writeStartDocument();
    // Namespaces declared before the first start element are written on that element, so these
    // calls must come before the root is started.
    m_xml.writeDefaultNamespace(IofXml::Namespace.toString());
    if (!prefixed.isEmpty())
        m_xml.writeNamespace(prefixed.toString(), prefix);
    m_xml.writeStartElement(IofXml::Namespace.toString(), QString::fromLatin1(root));
    m_xml.writeAttribute(QStringLiteral("iofVersion"), QStringLiteral("3.0"));
    m_xml.writeAttribute(QStringLiteral("createTime"), IofXml::DateTimeText(now));
    m_xml.writeAttribute(QStringLiteral("creator"), IofXml::Creator.toString());
    start("Event");
    text("Name", event.name);
    if (event.date.isValid()) {
        start("StartTime");
        text("Date", event.date.toString(Qt::ISODate));
        end();
    }
    end();
}

QByteArray IofDocument::finish() {
    m_xml.writeEndDocument();
    return m_bytes;
}
