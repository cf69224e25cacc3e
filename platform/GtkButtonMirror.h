// Objects with an input mode: text buttons, picture buttons (tool bar
// buttons on Dtpic.mui), image buttons (pop-up buttons) and check marks.
// A release-verify button reports MUIA_Pressed TRUE on press and FALSE on
// release over it (FALSE without notification when released elsewhere); an
// immediate button selects itself, a toggle button flips MUIA_Selected.
#pragma once

#include "platform/GtkMirror.h"
#include "platform/MuiBackend.h"

#include <string>

namespace mui {
namespace gtk {

class GtkButtonMirror : public GtkMirror {
public:
    explicit GtkButtonMirror(Object* obj);
    ~GtkButtonMirror() override;
    // Pictures and signs have no text to give way: the button needs its room.
    bool NeedsNativeWidth() const override { return true; }
    void NativeMinimum(int& width, int& height) override;

protected:
    void DoRefresh(ULONG attr) override;
    void AfterShowAll() override;

private:
    static void OnPressed(GtkButton*, gpointer self);
    static void OnReleased(GtkButton*, gpointer self);
    static void OnClicked(GtkButton*, gpointer self);
    static void OnToggled(GtkToggleButton*, gpointer self);
    static gboolean FinishRelease(gpointer self);
    void ShowContent();

    LONG inputMode_;
    WidgetKind kind_;
    GtkWidget* label_ = nullptr;
    GtkWidget* image_ = nullptr;
    bool pressing_ = false;
    bool clicked_ = false;
    guint releaseSource_ = 0;
    std::string shownText_;
    const void* shownBitmap_ = nullptr;
    bool hasPicture_ = false;
};

} // namespace gtk
} // namespace mui
