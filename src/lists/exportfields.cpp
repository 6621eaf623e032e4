/*
 * Lets the user tick the fields to export and keeps the ticks in m_choice. Each change of an item
 * is written to m_choice at once, and fillItems rebuilds the items from it when the captions
 * change. The window title carries the result: choose sets it, SaveBtnClick replaces it with "OK",
 * and choose compares it after exec returns.
 */
#include "exportfields.h"

#include "captions.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

void ExportFieldDelegate::initStyleOption(QStyleOptionViewItem *option,
                                          const QModelIndex &index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const bool selected = option->state & QStyle::State_Selected;
    const QColor background(selected          ? SelectedBackground
                            : index.row() % 2 ? OddBackground
                                              : QRgb(0xFFFFFF));
    // Both the brush and the palette are set because a style may paint a selected item with the
    // highlight colour instead of the background brush.
    option->backgroundBrush = background;
    option->palette.setColor(QPalette::Highlight, QColor(SelectedBackground));
    option->palette.setColor(QPalette::HighlightedText, Qt::white);
}

QSize ExportFieldDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    return {size.width(), std::max(size.height(), ItemHeight)};
}

TExportFields::TExportFields(const Captions &captions, QWidget *parent)
    : QDialog(parent)
    , m_captions(captions) {
    setObjectName(QStringLiteral("TExportFields"));
    m_lb = new QListWidget(this);
    m_lb->setObjectName(QStringLiteral("LB"));
    m_lb->setItemDelegate(new ExportFieldDelegate(m_lb));
    QFont big = m_lb->font();
    big.setPointSize(big.pointSize() + 4);
    m_lb->setFont(big);
    connect(m_lb, &QListWidget::itemChanged, this, [this](QListWidgetItem *item) {
        m_choice.setTicked(m_lb->row(item), item->checkState() == Qt::Checked);
    });

    m_save = new QPushButton(QStringLiteral("OK"), this);
    m_save->setObjectName(QStringLiteral("SaveBtn"));
    m_save->setDefault(true);
    m_exit = new QPushButton(QStringLiteral("Exit"), this);
    m_exit->setObjectName(QStringLiteral("ExitBtn"));
    for (QPushButton *b : {m_save, m_exit})
        b->setMinimumSize(120, 48);
    connect(m_save, &QPushButton::clicked, this, &TExportFields::SaveBtnClick);
    connect(m_exit, &QPushButton::clicked, this, &TExportFields::ExitBtnClick);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lb, 1);
    layout->addLayout(buttons);
    resize(380, 15 * ExportFieldDelegate::ItemHeight + 110);
    fillItems();
    connect(&m_captions, &Captions::captionsChanged, this, &TExportFields::fillItems);
}

void TExportFields::fillItems() {
    const QString index = m_captions.caption(QStringLiteral("IBindex"));
    // Item 0 is the index and field i stands at item i + 1, so the fields are cut to one less than
    // ItemCount. The position in this list is also the position in m_choice.
    const QStringList items =
        QStringList{index.isEmpty() ? QStringLiteral("Index") : index} +
        m_captions.fieldLists().FieldNames().mid(0, ExportFieldChoice::ItemCount - 1);
    // Changing an item's flags already emits itemChanged, while the item is still unticked.
    // Unblocked, that would clear the tick in m_choice just before the line below reads it.
    const QSignalBlocker quiet(m_lb);
    m_lb->clear();
    for (int i = 0; i < items.size(); ++i) {
        auto *item = new QListWidgetItem(items[i], m_lb);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(m_choice.ticked(i) ? Qt::Checked : Qt::Unchecked);
    }
}

// The caller's title must not itself be "OK", or leaving with Exit would count as confirmed. Ticks
// changed before Exit are kept, since only the result depends on the button.
bool TExportFields::choose(const QString &title) {
    setWindowTitle(title);
    exec();
    return windowTitle() == QLatin1String("OK");
}

void TExportFields::SaveBtnClick() {
    setWindowTitle(QStringLiteral("OK"));
    accept();
}

void TExportFields::ExitBtnClick() {
    reject();
}
