/*
 * Supplies the application's colours, widget style and interface scale from stored choices. The
 * daylight palette is built as a copy of the light one with some roles replaced, so a colour
 * changed in the light palette also reaches daylight wherever daylight does not set its own. The
 * scale goes through the process environment and has to be in place before the application is
 * constructed, whereas the style and palette need the application to exist.
 */
#include "appearance.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

// Leaves the Disabled group alone, so both palettes set their disabled colours in separate calls.
void setAllGroups(QPalette &p, QPalette::ColorRole role, const QColor &colour) {
    p.setColor(QPalette::Active, role, colour);
    p.setColor(QPalette::Inactive, role, colour);
}

QPalette lightPalette() {
    QPalette p;
    setAllGroups(p, QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    setAllGroups(p, QPalette::WindowText, Qt::black);
    setAllGroups(p, QPalette::Base, Qt::white);
    setAllGroups(p, QPalette::AlternateBase, QColor(0xF5, 0xF5, 0xF5));
    setAllGroups(p, QPalette::ToolTipBase, QColor(0xFF, 0xFF, 0xDC));
    setAllGroups(p, QPalette::ToolTipText, Qt::black);
    setAllGroups(p, QPalette::PlaceholderText, QColor(0x70, 0x70, 0x70));
    setAllGroups(p, QPalette::Text, Qt::black);
    setAllGroups(p, QPalette::Button, QColor(0xEF, 0xEF, 0xEF));
    setAllGroups(p, QPalette::ButtonText, Qt::black);
    setAllGroups(p, QPalette::BrightText, Qt::white);
    setAllGroups(p, QPalette::Light, Qt::white);
    setAllGroups(p, QPalette::Midlight, QColor(0xCA, 0xCA, 0xCA));
    setAllGroups(p, QPalette::Mid, QColor(0xB8, 0xB8, 0xB8));
    setAllGroups(p, QPalette::Dark, QColor(0x9F, 0x9F, 0x9F));
    setAllGroups(p, QPalette::Shadow, QColor(0x76, 0x76, 0x76));
    setAllGroups(p, QPalette::Highlight, QColor(0x30, 0x8C, 0xC6));
    setAllGroups(p, QPalette::HighlightedText, Qt::white);
    setAllGroups(p, QPalette::Link, QColor(0x00, 0x00, 0xFF));
    // A disabled field gets the window's own grey as its base, so it blends into the background
    // instead of looking editable.
    p.setColor(QPalette::Disabled, QPalette::Window, QColor(0xEF, 0xEF, 0xEF));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xEF, 0xEF, 0xEF));
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(0xEF, 0xEF, 0xEF));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x8C, 0x8C, 0x8C));
    p.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
    p.setColor(QPalette::Disabled, QPalette::HighlightedText, Qt::white);
    return p;
}

// Black on white with dark frames: readable in sunlight; disabled texts stay legible.
QPalette daylightPalette() {
    QPalette p = lightPalette();
    for (auto role : {QPalette::Window, QPalette::Base, QPalette::AlternateBase, QPalette::Button,
                      QPalette::Light, QPalette::Midlight})
        setAllGroups(p, role, Qt::white);
    for (auto role : {QPalette::Mid, QPalette::Dark, QPalette::Shadow})
        setAllGroups(p, role, Qt::black);
    setAllGroups(p, QPalette::Highlight, QColor(0x00, 0x2B, 0x80));
    setAllGroups(p, QPalette::PlaceholderText, QColor(0x40, 0x40, 0x40));
    // The copied disabled greys survive the loops above, which touch only the active and inactive
    // groups, so they are replaced here one by one. Base and Button stay slightly darker than the
    // white window to keep disabled controls visible.
    p.setColor(QPalette::Disabled, QPalette::Window, Qt::white);
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xE8, 0xE8, 0xE8));
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(0xE8, 0xE8, 0xE8));
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x50, 0x50, 0x50));
    return p;
}

} // namespace

QPalette terminalPalette(StoredSettings::Palette which) {
    // Any value other than Daylight gives the light palette.
    return which == StoredSettings::Palette::Daylight ? daylightPalette() : lightPalette();
}

void applyAppearance(QApplication &app, StoredSettings::Palette which) {
    // compare() returns 0 on a match, so the style is replaced only when there is none or it is
    // not Fusion; a later palette switch keeps the existing style object.
    if (!app.style() || app.style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive))
        app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(terminalPalette(which));
}

QByteArray applyStoredScale() {
    // A variable that is set but empty counts as unset here, so the stored scale still applies.
    if (!qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        return {};
    const QByteArray factor = scaleFactorText(StoredSettings().scalePercent());
    if (!factor.isEmpty())
        qputenv("QT_SCALE_FACTOR", factor);
    return factor;
}
