/*
 * Shows a bitmap or a check mark for an object, using one box that holds both an image and a
 * label. Each refresh picks the source by the object's kind and builds a new pixbuf from it.
 */
#include "platform/GtkImageMirror.h"

#include "platform/GtkPixels.h"

namespace mui {
namespace gtk {

GtkImageMirror::GtkImageMirror(Object* obj) : GtkMirror(obj)
{
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    image_ = gtk_image_new();
    sign_ = gtk_label_new(nullptr);
    gtk_box_set_center_widget(GTK_BOX(box), image_);
    gtk_box_pack_start(GTK_BOX(box), sign_, TRUE, TRUE, 0);
    SetWidget(box);
}

void GtkImageMirror::DoRefresh(ULONG)
{
    Object* obj = GetObject();
    const BitMap* bitmap = nullptr;
    int width = 0, height = 0;
    WidgetKind kind = KindOf(obj);
    if (kind == WidgetKind::Dtpic || kind == WidgetKind::Bitmap) {
        bitmap = reinterpret_cast<const BitMap*>(XGET(obj, MUIA_Bitmap_Bitmap));
        // The bitmap's own size is the starting point, and a Bitmap object may override each side
        // unless its attribute is 0. A 64 by 32 bitmap with a width attribute of 48 is shown as 48
        // by 32.
        width = bitmap ? bitmap->Width : 0;
        height = bitmap ? bitmap->Height : 0;
        if (kind == WidgetKind::Bitmap) {
            if (LONG w = static_cast<LONG>(XGET(obj, MUIA_Bitmap_Width)))
                width = w;
            if (LONG h = static_cast<LONG>(XGET(obj, MUIA_Bitmap_Height)))
                height = h;
        }
    } else if (XGET(obj, MUIA_Image_Spec) == static_cast<IPTR>(MUII_CheckMark)) {
        // Only the label changes here; the bitmap stays null.
        gtk_label_set_text(GTK_LABEL(sign_), XGET(obj, MUIA_Selected) ? "\u2714" : "");
    }
    // Bitmaps are redrawn in place by their owners: show them again whenever asked.
    shownBitmap_ = bitmap;
    shownWidth_ = width;
    shownHeight_ = height;
    GdkPixbuf* pixbuf = PixbufFromBitMap(bitmap, width, height, true);
    // A null pixbuf empties the image. Otherwise GtkImage takes its own reference, so the one held
    // here has to be released.
    gtk_image_set_from_pixbuf(GTK_IMAGE(image_), pixbuf);
    if (pixbuf)
        g_object_unref(pixbuf);
}

} // namespace gtk
} // namespace mui
