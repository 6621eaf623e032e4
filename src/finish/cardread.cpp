/*
 * Finds the finish time in a read, compares reads by content, and converts seconds to and from
 * clock text. clockSeconds is strict about the form, whereas the two writers wrap nothing at
 * midnight.
 */
#include "cardread.h"

std::optional<int> CardRead::finish() const {
    // Searched from the end, so a card punched twice at the finish gives the later punch in card
    // order.
    for (qsizetype i = punches.size() - 1; i >= 0; --i) {
        if (punches.at(i).code == CourseCheck::FinishCode)
            return punches.at(i).time;
    }
    return std::nullopt;
}

bool CardRead::sameContent(const CardRead &other) const {
    return cardStart == other.cardStart && punches == other.punches;
}

// Hours are not padded: 3661 gives "1:01:01".
QString durationText(int seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> clockSeconds(QStringView text) {
    if (text.size() != 8 || text.at(2) != QLatin1Char(':') || text.at(5) != QLatin1Char(':'))
        return std::nullopt;
    bool okH = false, okM = false, okS = false;
    const int h = text.left(2).toInt(&okH);
    const int m = text.mid(3, 2).toInt(&okM);
    const int s = text.mid(6, 2).toInt(&okS);
    // toInt accepts a sign, so "+5" would pass as 5 unless each pair had to begin with a digit.
    if (!okH || !okM || !okS || h > 23 || m > 59 || s > 59 || !text.at(0).isDigit() ||
        !text.at(3).isDigit() || !text.at(6).isDigit())
        return std::nullopt;
    return h * 3600 + m * 60 + s;
}

std::optional<int> clockSeconds(const QString &text) {
    return clockSeconds(QStringView(text));
}

QString clockText(int seconds) {
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
