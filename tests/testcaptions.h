#pragma once

#include "captions.h"

#include <QHash>

// Captions a test sets by hand: a label not set answers empty (the pages keep their designed
// texts), and translate() tells the pages, as the terminal does after its translation pass.
class TestCaptions final : public Captions {
public:
    QString caption(const QString &labelName) const override { return m_texts.value(labelName); }
    const FieldLists &fieldLists() const override { return m_fields; }
    const QStringList &regions() const override { return m_regions; }
    const QStringList &countries() const override { return m_countries; }

    void set(const QString &labelName, const QString &text) { m_texts.insert(labelName, text); }
    void setRegions(const QStringList &regions) { m_regions = regions; }
    void setCountries(const QStringList &countries) { m_countries = countries; }
    void translate(const QString &labelName, const QString &text) {
        set(labelName, text);
        Q_EMIT captionsChanged();
    }

private:
    QHash<QString, QString> m_texts;
    FieldLists m_fields;
    QStringList m_regions;
    QStringList m_countries;
};
