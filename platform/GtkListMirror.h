// List.mui as a tree view in a scrolled window: rows as the list's display
// method gives them, the active row selected. A click sets MUIA_List_Active;
// in the pop-up of a pop-up list it chooses the entry.
#pragma once

#include "platform/GtkMirror.h"

#include <string>
#include <vector>

namespace mui {
namespace gtk {

class GtkListMirror : public GtkMirror {
public:
    explicit GtkListMirror(Object* obj);
    ~GtkListMirror() override;
    bool NeedsNativeWidth() const override { return false; }
    // A pop-up's list needs the height of every row it holds.
    void NativeMinimum(int& width, int& height) override;

protected:
    void DoRefresh(ULONG attr) override;

private:
    static void OnSelection(GtkTreeSelection* selection, gpointer self);
    static void OnScrolled(GtkAdjustment* adjustment, gpointer self);
    static gboolean ChoosePopupEntry(gpointer self);
    void Rebuild();

    GtkWidget* view_;
    GtkListStore* store_;
    int columns_;
    int rowHeight_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::string> titles_;
    LONG chosen_ = -1;
    guint chooseSource_ = 0;
};

} // namespace gtk
} // namespace mui
