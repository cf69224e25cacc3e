// Texts that take no input (Text.mui without an input mode), with their
// text codes as markup, and the bars and bar titles of Rectangle.mui.
#pragma once

#include "platform/GtkMirror.h"

namespace mui {
namespace gtk {

class GtkLabelMirror : public GtkMirror {
public:
    explicit GtkLabelMirror(Object* obj);
    // A text needs its whole width where the layer gives it a minimum at
    // all; a bar title its bold title and a piece of its line.
    bool NeedsNativeWidth() const override { return isText_ || isBarTitle_; }
    void NativeMinimum(int& width, int& height) override;

protected:
    void DoRefresh(ULONG attr) override;

private:
    GtkWidget* label_ = nullptr;   // null for a plain bar
    bool isText_ = false;
    bool isBarTitle_ = false;
    std::string shown_;
};

} // namespace gtk
} // namespace mui
