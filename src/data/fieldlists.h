#pragma once

#include <QString>
#include <QStringList>

// The fourteen field keys and their display names in one fixed order. Every field chooser
// shows `FieldNames` and maps the chosen position back through `FieldKeys`.
class FieldLists {
public:
    static const QString DesignKeys;  // caption of the label CompFields
    static const QString DesignNames; // caption of the label CompFieldsNames

    FieldLists()
        : FieldLists(DesignKeys, DesignNames) {}
    // Both captions are split at ";" only: blanks belong to the names.
    FieldLists(const QString &keysCaption, const QString &namesCaption);

    const QStringList &FieldKeys() const { return m_keys; }
    const QStringList &FieldNames() const { return m_names; }
    // The display name of a key, or the key itself when the names list has no entry for it.
    QString nameOf(const QString &key) const;
    // The key at a chosen position of FieldNames, or empty outside the list.
    QString keyAt(int position) const;

private:
    QStringList m_keys;
    QStringList m_names;
};
