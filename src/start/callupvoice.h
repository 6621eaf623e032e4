#pragma once

#include <QString>
#include <QStringList>

class Voice;

// The voice call-up of the big start clock: when its call-up turns to a new start time (the
// previous one has passed, so the shown line's time is next to be called), the computer says the
// start time and the numbers due at it. Off until switched on; a call-up already shown when it is
// switched on is not said again, nor one without a number due.
class CallUpVoice {
public:
    // The phrase's design text: %1 the start time (HH:MM), %2 the numbers.
    static inline const QString DesignPhrase = QStringLiteral("Start %1. Numbers: %2.");

    // The voice must outlive this object.
    explicit CallUpVoice(Voice &voice)
        : m_voice(voice) {}

    void setEnabled(bool on) { m_enabled = on; }
    bool enabled() const { return m_enabled; }
    // The phrase in the interface's language and the voice that says it ("ru", "en").
    void setPhrase(const QString &pattern, const QString &language);

    // The big clock shows `callUp` (HH:MM) with its number list `lines` ("N    SURNAME NAME"
    // or N).
    void noteCallUp(const QString &callUp, const QStringList &lines);

    // The numbers of those lines, in their order, ", " between them.
    static QString Numbers(const QStringList &lines);

private:
    Voice &m_voice;
    bool m_enabled = false;
    QString m_pattern = DesignPhrase;
    QString m_language = QStringLiteral("en-gb");
    QString m_lastCallUp;
};
