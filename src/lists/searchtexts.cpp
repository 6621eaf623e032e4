#include "searchtexts.h"

#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QChar kBar = QLatin1Char('|');
const QChar kYo = QChar(0x0401); // Ё
const QChar kYe = QChar(0x0415); // Е

// How many rows the worker makes between two looks at whether it was stopped.
constexpr int RowsPerStep = 1024;

void makeTexts(QPromise<SearchTextBuild::Texts> &promise, const TCompetitorTable &table,
               const SearchedFields &fields, const QLocale &locale) {
    const CaselessText caseless(locale); // the worker's own collator and locale
    SearchTextBuild::Texts made;
    made.keys.reserve(table.Count());
    made.texts.reserve(size_t(table.Count()));
    for (int row = 0; row < table.Count(); ++row) {
        if (row % RowsPerStep == 0 && promise.isCanceled())
            return;
        made.keys.append(table.uncheckedKeyRef(row));
        made.texts.push_back(fields.textOf(table, row, caseless));
    }
    promise.addResult(std::move(made));
}

} // namespace

SearchedFields::SearchedFields(const TCompetitorTable &table, const QStringList &fieldKeys,
                               const QString &field, bool wholeCell)
    : m_field(field)
    , m_keys(field.isEmpty() ? fieldKeys : QStringList{field})
    , m_wholeCell(wholeCell) {
    m_columns.reserve(size_t(m_keys.size()));
    for (const QString &key : std::as_const(m_keys))
        m_columns.push_back(table.columnOf(key));
}

QString SearchedFields::textOf(const TCompetitorTable &table, int row,
                               const CaselessText &caseless) const {
    // As FieldValue reads them: an empty field is a blank. A field that is no stored column
    // is read through FieldValue, each time it is asked for.
    QString computed;
    const auto text = [&](size_t i) -> const QString & {
        const int column = m_columns[i];
        if (column < 0) {
            computed = table.FieldValue(row, m_keys.at(qsizetype(i)));
            return computed;
        }
        const QString &stored = table.fieldRef(row, column);
        return stored.isEmpty() ? TCompetitorTable::Blank : stored;
    };
    const bool anywhere = m_field.isEmpty();
    qsizetype length = 0;
    for (size_t i = 0; i < m_columns.size(); ++i)
        length += text(i).size() + (anywhere ? 1 : 0);
    QString joined;
    joined.reserve(length); // one allocation, upper-cased in place
    for (size_t i = 0; i < m_columns.size(); ++i) {
        joined += text(i);
        if (anywhere)
            joined += kBar;
    }
    caseless.makeUpper(joined);
    if (!m_wholeCell)
        joined.replace(kYo, kYe);
    return joined;
}

SearchTextBuild::SearchTextBuild(const TCompetitorTable &table, const QStringList &fieldKeys,
                                 const QLocale &locale)
    : m_future(QtConcurrent::run(
          // The copy is made here, on the caller's thread; the worker reads only the copy.
          [snapshot = table, fields = SearchedFields(table, fieldKeys, QString(), false),
           locale](QPromise<Texts> &promise) { makeTexts(promise, snapshot, fields, locale); })) {}

SearchTextBuild::~SearchTextBuild() {
    m_future.cancel();
}

SearchTextBuild::Texts SearchTextBuild::take() {
    // A task still waiting for a pool thread is run here instead.
    m_future.waitForFinished();
    if (m_future.resultCount() == 0)
        return {};
    return m_future.takeResult();
}
