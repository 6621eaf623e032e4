#pragma once

#include "iofxml.h"

#include <QByteArray>
#include <QXmlStreamWriter>

// An IOF XML 3.0 document as it is written: the declaration, the root element in the IOF
// namespace with its version, creation time and creator, then the event's name and date. The
// writers of the lists add their elements by name; finish() closes what is still open.
class IofDocument {
public:
    // `prefixed`: one more namespace declared on the root with its prefix (none when empty).
    IofDocument(const char *root, const IofXml::EventInfo &event, const QDateTime &now,
                QStringView prefixed = {}, const QString &prefix = {});

    QByteArray finish();
    void start(const char *name) { m_xml.writeStartElement(QString::fromLatin1(name)); }
    void end() { m_xml.writeEndElement(); }
    void text(const char *name, const QString &value) {
        m_xml.writeTextElement(QString::fromLatin1(name), value);
    }

protected:
    QByteArray m_bytes;
    QXmlStreamWriter m_xml{&m_bytes};
};
