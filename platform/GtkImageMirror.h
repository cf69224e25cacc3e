// Pictures that take no input: Dtpic.mui and Bitmap.mui as images of their
// bitmaps, Image.mui specs as signs.
#pragma once

#include "platform/GtkMirror.h"

namespace mui {
namespace gtk {

class GtkImageMirror : public GtkMirror {
public:
    explicit GtkImageMirror(Object* obj);
    bool PassesPointerInput() const override { return true; }

protected:
    void DoRefresh(ULONG attr) override;

private:
    GtkWidget* image_;
    GtkWidget* sign_;
    const void* shownBitmap_ = nullptr;
    int shownWidth_ = -1;
    int shownHeight_ = -1;
};

} // namespace gtk
} // namespace mui
