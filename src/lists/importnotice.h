#pragma once

#include <QString>
#include <QStringList>

class Captions;

// A message of an import for the user: the name of its caption on the Strings page, the text as
// designed with its places %1, %2, ... and the values for them. The window shows it translated,
// orvanta-cli as designed.
struct ImportNotice {
    QString label;
    QString design;
    QStringList args;

    bool isEmpty() const { return design.isEmpty(); }
    // The caption of `label` (the design where `captions` is null or holds none) with the values.
    QString text(const Captions *captions = nullptr) const;
};
