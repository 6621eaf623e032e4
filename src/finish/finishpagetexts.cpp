/*
 * Turns the outcome of a card read into the strings of the panel: headline, details, status,
 * missing controls and notes. These methods decide by the outcome's kind, each on its own, and
 * give an empty string or list where there is nothing to show. Fixed wording passes through text()
 * for translation, while numbers and names are put in afterwards with arg() or joined on. Apart
 * from the captions pointer no state is held, so the methods may be called in any order.
 */
#include "finishpagetexts.h"

#include "captions.h"

namespace {

struct StatusWords {
    const char *status;
    const char *words;
};
// The words stay untranslated here and go through text() at lookup, so the table can be constexpr.
// A status added to kStatusTexts in finishresults.cpp needs a row here too, or its short text is
// shown.
constexpr StatusWords kStatusWords[] = {
    {"OK", "OK"},
    {"MP", "Mispunch"},
    {"DNF", "Did not finish"},
    {"DNS", "Did not start"},
    {"OT", "Over time"},
    {"DSQ", "Disqualified"},
    {"unknown", "Unknown card"},
};

QString codesText(const QList<int> &codes) {
    QStringList words;
    for (int code : codes)
        words.append(QString::number(code));
    return words.join(QStringLiteral(", "));
}

} // namespace

// The design text is both the key handed to the captions and the fallback without them. It is read
// as Latin-1, so a design text must keep to those characters.
QString FinishPageTexts::text(const char *design) const {
    const QString d = QLatin1String(design);
    return m_captions ? m_captions->text(d) : d;
}

QString FinishPageTexts::statusWords(const QString &status) const {
    for (const StatusWords &s : kStatusWords)
        if (status == QLatin1String(s.status))
            return text(s.words);
    return status;
}

QString FinishPageTexts::headline(const FinishOutcome &o) const {
    switch (o.kind) {
    case FinishOutcome::Kind::Result: {
        // trimmed() drops the space left over when one part is empty: surname "Berg" with no name
        // gives "Berg", and with both empty only the number is shown.
        const QString name = QString(o.surname + QLatin1Char(' ') + o.name).trimmed();
        return name.isEmpty() ? o.number : o.number + QStringLiteral("  ") + name;
    }
    case FinishOutcome::Kind::Unknown:
        if (o.number.isEmpty())
            return text("Card without a number");
        return text("Card %1: no competitor has this number").arg(o.number);
    case FinishOutcome::Kind::NoStation:
        return text("No master station found");
    case FinishOutcome::Kind::NoAccess:
        return text("No access to the master station");
    case FinishOutcome::Kind::TakenOff:
        return text("The card left the station during the read");
    }
    return QString();
}

QString FinishPageTexts::details(const FinishOutcome &o) const {
    if (o.kind != FinishOutcome::Kind::Result)
        return QString();
    QStringList parts;
    if (!o.cls.isEmpty())
        parts.append(o.cls);
    // Tested for presence, not value: a running time of zero would still be shown.
    if (o.runningTime)
        parts.append(durationText(*o.runningTime));
    if (o.place > 0)
        parts.append(text("Place %1").arg(o.place));
    return parts.join(QStringLiteral("   "));
}

QString FinishPageTexts::statusLine(const FinishOutcome &o) const {
    switch (o.kind) {
    case FinishOutcome::Kind::Result:
        return statusWords(o.status);
    case FinishOutcome::Kind::Unknown:
        // The outcome's own status is not consulted here; this literal has to match the last row
        // of kStatusWords.
        return statusWords(QStringLiteral("unknown"));
    case FinishOutcome::Kind::NoStation:
    case FinishOutcome::Kind::NoAccess:
        return text("Nothing is read");
    case FinishOutcome::Kind::TakenOff:
        return text("Lay the card again");
    }
    return QString();
}

QString FinishPageTexts::missingLine(const FinishOutcome &o) const {
    if (o.kind != FinishOutcome::Kind::Result || o.missing.isEmpty())
        return QString();
    return text("Missing: %1").arg(codesText(o.missing));
}

QStringList FinishPageTexts::notes(const FinishOutcome &o, const QString &logError) const {
    QStringList lines;
    switch (o.kind) {
    case FinishOutcome::Kind::Result:
        switch (o.startSource) {
        case CourseCheck::StartSource::Card:
            lines.append(text("Start from the card"));
            break;
        case CourseCheck::StartSource::StartPunch:
            lines.append(text("Start from the start punch"));
            break;
        case CourseCheck::StartSource::StartTime:
            lines.append(text("Start from the start time of the day"));
            break;
        case CourseCheck::StartSource::None:
            break;
        }
        break;
    case FinishOutcome::Kind::Unknown:
        lines.append(text("Kept in the read-out log, to be assigned to a competitor"));
        break;
    case FinishOutcome::Kind::NoStation:
        lines.append(text("Plug the station in (or unplug it and plug it in again)"));
        break;
    case FinishOutcome::Kind::NoAccess:
        lines.append(text("Install the package's udev rule 70-orvanta-master-station.rules, then "
                          "unplug the station and plug it in again"));
        break;
    case FinishOutcome::Kind::TakenOff:
        lines.append(text("Nothing was stored; hold the card on the station until it beeps"));
        break;
    }
    // Repeat and storage are looked at apart from the kind, so one outcome can carry up to three
    // notes, in this order.
    if (o.repeat == FinishOutcome::Repeat::Same)
        lines.append(text("Read before with the same punches: nothing changes"));
    else if (o.repeat == FinishOutcome::Repeat::Other)
        lines.append(text("Read before with other punches: the first read counts until an "
                          "official chooses"));
    if (o.isRead() && !o.stored)
        lines.append(text("NOT yet stored in the read-out log: %1").arg(logError));
    return lines;
}

QString FinishPageTexts::waiting() const {
    return text("Lay a card on the station");
}
