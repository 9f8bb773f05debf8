#pragma once
// The window's layout table (quintaro/window/Table.h) as the Qt widgets take it: texts as
// QString, rectangles as QRect at a resolution, and each row's handler as a member of TForm1.

#include "Fonts.h"
#include "TLabel.h"

#include "quintaro/window/Scaling.h"
#include "quintaro/window/Table.h"

#include <QObject>
#include <QRect>
#include <QString>

#include <span>
#include <string_view>

class TForm1;

using quintaro::window::ControlKind;
using quintaro::window::ControlRole;
using quintaro::window::ControlRow;
using quintaro::window::kNoTabStop;

using ClickHandler = void (TForm1::*)(QObject* Sender);
using KeyPressHandler = void (TForm1::*)(QObject* Sender, char16_t& Key);

// The handlers the table names ("Button1Click"); null for a name that is not one of them.
ClickHandler ClickHandlerNamed(std::string_view name);
KeyPressHandler KeyPressHandlerNamed(std::string_view name);

// The resolution the table's values are given at, and the window's client area there.
inline constexpr int kDesignPixelsPerInch = quintaro::window::kTablePixelsPerInch;
inline constexpr int kDesignClientWidth = quintaro::window::kTableClientWidth;
inline constexpr int kDesignClientHeight = quintaro::window::kTableClientHeight;

inline std::span<const ControlRow> LayoutRows() { return quintaro::window::Rows(); }

// A text of the table as the controls take it.
inline QString FromTable(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The resolution the window is built at on a screen of `pixelsPerInch`: below 96 the layout
// keeps the values of the table.
inline int LayoutResolution(int pixelsPerInch) {
    return pixelsPerInch < 96 ? kDesignPixelsPerInch : pixelsPerInch;
}

// A rectangle taken from `current` to `target` pixels per inch by its edges: the width and
// height follow from the mapped right and bottom edges, not from mapping the width and height.
inline QRect ScaleRect(const QRect& rect, int target, int current) {
    const auto s = [&](int value) { return ScaleValue(value, target, current); };
    const int left = s(rect.x());
    const int top = s(rect.y());
    return {left, top, s(rect.x() + rect.width()) - left, s(rect.y() + rect.height()) - top};
}

// A row's rectangle at `target` pixels per inch.
inline QRect RowRect(const ControlRow& row, int target) {
    return ScaleRect(QRect(row.left, row.top, row.width, row.height), target, kDesignPixelsPerInch);
}
