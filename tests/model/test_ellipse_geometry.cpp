// Setting an ellipse's whole geometry at once must leave exactly what the
// four single setters leave, box included, and count as a change of the
// drawing like each of them.
#include <gtest/gtest.h>

#include <memory>

#include "model/GL_Ellipse.h"
#include "model/GL_Project.h"

TEST(EllipseGeometry, AllAtOnceEqualsTheFourSetters)
{
    struct Row {
        Point centre;
        double radiusY, radiusX, tilt;
    };
    const Row rows[] = {
        {{10, 20}, 3, 7, 0.0},
        {{-4.5, 100.25}, 12.5, 0.75, -1.5707963267948966},
        {{0, 0}, 0, 5, 2.9},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tilt);
        GL_Ellipse oneByOne, allAtOnce;
        oneByOne.MoveCentreTo(r.centre.x, r.centre.y);
        oneByOne.SetRadiusY(r.radiusY);
        oneByOne.SetRadiusX(r.radiusX);
        oneByOne.SetTilt(r.tilt);
        allAtOnce.SetGeometry(r.centre, r.radiusY, r.radiusX, r.tilt);
        EXPECT_EQ(allAtOnce.GetCentre().x, oneByOne.GetCentre().x);
        EXPECT_EQ(allAtOnce.GetCentre().y, oneByOne.GetCentre().y);
        EXPECT_EQ(allAtOnce.GetRadiusY(), oneByOne.GetRadiusY());
        EXPECT_EQ(allAtOnce.GetRadiusX(), oneByOne.GetRadiusX());
        EXPECT_EQ(allAtOnce.GetTilt(), oneByOne.GetTilt());
        const BBox a = allAtOnce.GetBox(), b = oneByOne.GetBox();
        EXPECT_EQ(a.x1, b.x1);
        EXPECT_EQ(a.y1, b.y1);
        EXPECT_EQ(a.x2, b.x2);
        EXPECT_EQ(a.y2, b.y2);
    }
}

TEST(EllipseGeometry, AllAtOnceMarksTheDrawing)
{
    GL_Project project("test.svg", 210.0, 297.0);
    std::unique_ptr<GL_Object> layer(project.GetActiveLayer());
    GL_Ellipse ellipse;
    project.Add(&ellipse);
    project.SetModified(0);
    ellipse.SetGeometry(Point{5, 5}, 2, 4, 0.5);
    EXPECT_EQ(project.IsModified(), 1);
    project.GetActiveLayer()->Remove(&ellipse);
}
