#pragma once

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
