#include "importnotice.h"

#include "captions.h"

QString ImportNotice::text(const Captions *captions) const {
    const QString pattern = captions ? captions->captionOr(label, design) : design;
    // One pass, so that a value holding "%2" is not taken for a place.
    QString out;
    out.reserve(pattern.size());
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' &&
            pattern[i + 1] <= u'9' && pattern[i + 1].unicode() - '1' < args.size()) {
            out += args[pattern[i + 1].unicode() - '1'];
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}
