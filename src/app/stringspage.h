#pragma once

#include "captions.h"
#include "translationtable.h"

#include <QHash>
#include <QString>
#include <QWidget>

class QLabel;

// The hidden Strings page (`StringsTS`): one label per message text that other pages show or
// split into lists. The texts are captions of plain labels so that the translation pass covers
// them like any other label; each is shown beside its name for whoever writes a translation.
class StringsPage : public QWidget {
    Q_OBJECT
public:
    explicit StringsPage(QWidget *parent = nullptr);

    // The label's caption as it stands now (translated or as designed); empty for an unknown
    // name.
    QString caption(const QString &labelName) const;
    QLabel *label(const QString &labelName) const { return m_labels.value(labelName); }
    // Label names in the order shown.
    QStringList labelNames() const { return m_order; }

private:
    QHash<QString, QLabel *> m_labels;
    QStringList m_order;
};

// The terminal's captions: the labels of its Strings page as they stand, the field lists built
// from them and the Local folder's choice lists. The page must outlive it.
class StringsCaptions : public Captions {
    Q_OBJECT
public:
    explicit StringsCaptions(const StringsPage &page, QObject *parent = nullptr);

    QString caption(const QString &labelName) const override { return m_page.caption(labelName); }
    QString text(const QString &design) const override;
    const FieldLists &fieldLists() const override { return m_fields; }
    const QStringList &regions() const override { return m_regions; }
    const QStringList &countries() const override { return m_countries; }

    // After the translation pass: builds the field lists from the captions as they now stand,
    // takes the choice lists and tells the pages.
    void refresh(QStringList regions, QStringList countries);
    // The lines texts are translated by from now on (none: the design texts).
    void setTable(TranslationTable table) { m_table = std::move(table); }
    // The texts asked for that the table has no line for, in the order first asked.
    const QStringList &untranslatedTexts() const { return m_untranslated; }

private:
    const StringsPage &m_page;
    TranslationTable m_table;
    mutable QStringList m_untranslated;
    FieldLists m_fields;
    QStringList m_regions;
    QStringList m_countries;
};
