// SPDX-License-Identifier: GPL-3.0-or-later
// The focus shows on every control that takes it, in every window. Over
// the platform's own style a control draws its focus mark however the
// focus came to it (the style alone waits for a first Tab), the mark is a
// frame in the highlight colour, a scroll bar is framed too, and the
// selection of a grid or list without the focus is paler than that of the
// one that has it.
#pragma once

#include <QProxyStyle>

namespace korvane {

class VisibleFocusStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Over the style named `key`, as QStyleFactory names it.
    explicit VisibleFocusStyle(const QString& key);

    using QProxyStyle::polish;
    void polish(QPalette& palette) override;
    // Watches the application's focus changes.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override;
};

// Puts the style over the one the application has, for all its windows.
void ShowTheFocusEverywhere();

}  // namespace korvane
