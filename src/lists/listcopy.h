#pragma once

#include "fieldlists.h"
#include "texttable.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TCompetitorTable;

// The fields a copy of the competitor list writes: item 0 is the competitor key ("Index"),
// items 1 to 14 the fields in field-list order. At start-up the key and the fields up to Phone
// are ticked, Start and Group are not.
class ExportFieldChoice {
public:
    static constexpr int ItemCount = 15;
    static constexpr int IndexItem = 0;

    ExportFieldChoice();

    bool ticked(int item) const { return item >= 0 && item < ItemCount && m_ticks[item]; }
    void setTicked(int item, bool on);
    bool indexTicked() const { return m_ticks[IndexItem]; }
    // The positions in FieldKeys of the ticked fields, in field-list order.
    QList<int> tickedFields() const;

    // A choice from field keys and "Index" in any order and case of "Index" (the keys exactly);
    // empty, with `error` set, for a name that is neither.
    static std::optional<ExportFieldChoice> fromNames(const QStringList &names,
                                                      const FieldLists &fields, QString *error);

private:
    std::array<bool, ItemCount> m_ticks{};
};

namespace ListCopy {
// The copy of the competitors `keys` in their order: a header row (the index caption when the
// key is ticked, then the captions of the ticked fields), then one row per competitor. With
// nothing ticked every row is empty.
TextTable::Rows Rows(const TCompetitorTable &table, const QStringList &keys,
                     const FieldLists &fields, const ExportFieldChoice &choice,
                     const QString &indexCaption);
// The same rows written as text with `separator`.
QString Text(const TCompetitorTable &table, const QStringList &keys, const FieldLists &fields,
             const ExportFieldChoice &choice, const QString &indexCaption, QChar separator);
} // namespace ListCopy
