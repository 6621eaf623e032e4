/*
 * Cuts two semicolon-separated captions into lists paired by index, so a key, its name and its
 * chooser position convert into one another.
 */
#include "fieldlists.h"

const QString FieldLists::DesignKeys =
    QStringLiteral("NUMBER;CLASS;SURNAME;NAME;TEAM;REGION;BORNYEAR;COUNTRY;COMMENT;MONEY;PAYMENT;"
                   "PHONE;START;ZABEG");
// Must keep the order of DesignKeys: TEAM and Club both stand at index 4.
const QString FieldLists::DesignNames =
    QStringLiteral("Number;Class;Surname;Name;Club;Region;BornYear;Country;Comment;Entry "
                   "fee;Payment;Phone;Start;Group");

FieldLists::FieldLists(const QString &keysCaption, const QString &namesCaption)
    : m_keys(keysCaption.split(u';'))
    , m_names(namesCaption.split(u';')) {}

QString FieldLists::nameOf(const QString &key) const {
    const qsizetype i = m_keys.indexOf(key);
    // A shorter names list leaves its last keys without a partner.
    if (i < 0 || i >= m_names.size())
        return key;
    return m_names.at(i);
}

QString FieldLists::keyAt(int position) const {
    if (position < 0 || position >= m_keys.size())
        return {};
    return m_keys.at(position);
}
