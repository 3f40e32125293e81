// The zoom of every window: read from the store's file before the
// application exists, as the store writes it.
#include <gtest/gtest.h>

#include "platform/registry.h"
#include "platform/storefile.h"
#include "platform/zoom.h"
#include "tests/support/fixture.h"

using namespace Qt::StringLiterals;

TEST(Zoom, ReadFromTheStoreFilesText)
{
    const std::pair<const char*, int> cases[] = {
        {"", 0},
        {"[2.0]\nWidok\\1\\name=Powiekszenie\nWidok\\1\\data=dword:000000c8\nWidok\\size=1\n", 200},
        // Names compare without regard to case, and the element's lines come in any order.
        {"[2.0]\nwidok\\2\\data=dword:96\nWIDOK\\2\\name=powiekszenie\n", 150},
        // The first element of the name counts.
        {"[2.0]\nWidok\\1\\name=Powiekszenie\nWidok\\1\\data=dword:7d\nWidok\\2\\name=Powiekszenie\n"
         "Widok\\2\\data=dword:c8\n",
         125},
        // Not a step, not an integer, not this value: no zoom chosen.
        {"[2.0]\nWidok\\1\\name=Powiekszenie\nWidok\\1\\data=dword:000000c9\n", 0},
        {"[2.0]\nWidok\\1\\name=Powiekszenie\nWidok\\1\\data=sz:200\n", 0},
        {"[2.0]\nWidok\\1\\name=Inne\nWidok\\1\\data=dword:c8\n", 0},
        {"[2.0]\nKolory\\1\\name=Powiekszenie\nKolory\\1\\data=dword:c8\n", 0},
        {"\xff\xfe garbage \\\\ = \n", 0},
    };
    for (const auto& [text, zoom] : cases)
        EXPECT_EQ(ZoomInStoreText(QByteArray(text)), zoom) << text;
}

TEST(Zoom, WhatTheStoreWritesIsReadBeforeStart)
{
    TempDir dir;
    const QString path = QString::fromStdString(dir.File("Tramrok.ini"));
    auto store = Registry::InFile(path);
    store->WriteInteger(u"Kolory"_s, u"Godzina"_s, 5);
    for (const int percent : kZoomSteps) {
        SetZoom(*store, percent);
        EXPECT_EQ(ZoomOf(*store), percent);
        EXPECT_EQ(ZoomInStoreText(ReadStoreFile(path).bytes), percent);
    }
    // A zoom that is not a step is not written.
    SetZoom(*store, 300);
    EXPECT_EQ(ZoomOf(*store), 200);
    EXPECT_EQ(store->ReadInteger(u"Kolory"_s, u"Godzina"_s), 5u);
}

TEST(Zoom, ADesktopFontLargerThanTheProgramsMakesEverythingLarger)
{
    const std::pair<double, int> cases[] = {{8, 100},    {11, 100},   {13.7, 100}, {13.75, 125}, {16, 125},
                                            {16.5, 150}, {21.9, 150}, {22, 200},   {40, 200}};
    for (const auto& [pixels, zoom] : cases)
        EXPECT_EQ(ZoomForDesktopFont(pixels), zoom) << pixels;
}
