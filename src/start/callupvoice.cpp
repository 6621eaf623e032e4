/*
 * Speaks a start time and its numbers once when the shown call-up changes.
 */
#include "callupvoice.h"

#include "voice.h"

void CallUpVoice::setPhrase(const QString &pattern, const QString &language) {
    if (!pattern.isEmpty())
        m_pattern = pattern;
    if (!language.trimmed().isEmpty())
        m_language = language.trimmed();
}

QString CallUpVoice::Numbers(const QStringList &lines) {
    QStringList numbers;
    for (const QString &line : lines) {
        // The text before the first space: "12    IVANOV" gives "12"; a leading space gives
        // nothing.
        const QString number = line.section(QLatin1Char(' '), 0, 0);
        if (!number.isEmpty())
            numbers.append(number);
    }
    return numbers.join(QStringLiteral(", "));
}

void CallUpVoice::noteCallUp(const QString &callUp, const QStringList &lines) {
    if (callUp.isEmpty() || callUp == m_lastCallUp)
        return;
    // Stored before m_enabled is tested, so call-ups shown while off count as known.
    m_lastCallUp = callUp;
    const QString numbers = Numbers(lines);
    if (m_enabled && !numbers.isEmpty())
        m_voice.say(m_pattern.arg(callUp, numbers), m_language);
}
