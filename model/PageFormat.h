#pragma once

#include <cstdint>

// Paper sizes a page can take: the ISO A series and a custom size.
enum PageSize : int32_t {
    PAGESIZE_A0 = 0,
    PAGESIZE_A1 = 1,
    PAGESIZE_A2 = 2,
    PAGESIZE_A3 = 3,
    PAGESIZE_A4 = 4,
    PAGESIZE_A5 = 5,
    PAGESIZE_A6 = 6,
    PAGESIZE_A7 = 7,
    PAGESIZE_A8 = 8,
    PAGESIZE_CUSTOM = 9,
};

// Side lengths in mm of the ISO A series from the long side of A0 down,
// ended by 0: format i has the long side IsoASides[i] and the short side
// IsoASides[i + 1].
extern const int32_t IsoASides[13];

// The paper of a drawing: an ISO A size in portrait or landscape, or a custom
// width and height. A plain value, copied whole. A default-made format is A4
// portrait, as after Init.
class PageFormat {
public:
    // Sizes a page may have, in mm. Below the smallest a size is ignored; a
    // size that is not finite or beyond the largest is refused as well, so
    // that the grid, the canvas and the export never work on such a page.
    static constexpr double kMinSide = 10.0;
    static constexpr double kMaxSide = 100000.0;

    static bool IsAcceptableSide(double side);

    void Init();

    double GetWidth() const;
    double GetHeight() const;

    // Recognises an ISO size within 1 % (either orientation); anything else
    // becomes a custom page of exactly that size. Unacceptable sizes change
    // nothing.
    void SetFromSize(double w, double h);

    // Values outside the PageSize range are refused: the side table must
    // never be read beyond its end.
    void SetFormat(int32_t f);
    void SetLandscape(int32_t l) { landscape = l ? 1 : 0; }
    int32_t GetFormat() const { return format; }
    int32_t GetLandscape() const { return landscape; }

private:
    bool IsIso() const { return format >= PAGESIZE_A0 && format <= PAGESIZE_A8; }

    int32_t landscape = 0;
    int32_t format = PAGESIZE_A4;
    double width = 210.0;  // read only for custom pages
    double height = 297.0; // read only for custom pages
};
