/*
 * Lets a test paint with an ordinary QPainter and read back the texts instead of pixels. The
 * painter asks the device for its engine, which turns each text item into an entry in the device's
 * list and drops shapes and pixmaps. The entries stay readable after the painter has ended.
 */
#pragma once

#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QRectF>
#include <QString>

// A paint device that notes every text drawn on it, where, and in which font: enough to tell
// whether a text was drawn whole inside a rect, which clipping would hide from the pixels.
class TextRecorder final : public QPaintDevice {
public:
    struct Drawn {
        QString text;
        QRectF rect; // where the whole text lies, unclipped
    };
    // In painting order, and never cleared here, so a second painting on the same device adds to
    // the first.
    QList<Drawn> drawn;

    explicit TextRecorder(QSize size)
        : m_size(size)
        , m_engine(*this) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            // A fixed resolution keeps point sizes at the same pixel size whatever screen the test
            // runs on.
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 1000;
        }
    }

private:
    class Engine final : public QPaintEngine {
    public:
        explicit Engine(TextRecorder &device)
            : m_device(device) {}
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath &) override {}
        void drawRects(const QRectF *, int) override {}
        // The point given is the left end of the baseline, so the top is found by going up by the
        // ascent: baseline 50 with ascent 12 and height 15 gives 38 to 53.
        void drawTextItem(const QPointF &p, const QTextItem &item) override {
            const QFontMetricsF m(item.font());
            const QPointF at = painter()->transform().map(p);
            m_device.drawn.append(
                {item.text(), QRectF(at.x(), at.y() - m.ascent(), m.horizontalAdvance(item.text()),
                                     m.height())});
        }
        Type type() const override { return User; }

    private:
        TextRecorder &m_device;
    };
    QSize m_size;
    // Mutable because paintEngine() is const but must return a pointer the painter can change.
    mutable Engine m_engine;
};
