/*
 * formRect turns a form and depths into a screen rectangle: the front forms grow with h = 11.25 *
 * f (FarWall at f = 0 is 200,200-280,280; at f = 8, h = 90 gives 110,110-370,370), the side forms
 * with d, and PickUp reuses recordForm at 9 - f.
 */
#include "view/view_geometry.h"

#include "platform/kit.h"

ViewRect formRect(ViewForm form, double f, double d) {
    const double h = 11.25 * f;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    switch (form) {
    case ViewForm::FarWall:
        x1 = 200 - h; y1 = 200 - h; x2 = 280 + h; y2 = 280 + h;
        break;
    case ViewForm::HallWall:
        x1 = 120 - 3 * h; y1 = 200 - h; x2 = 360 + 3 * h; y2 = 280 + h;
        break;
    case ViewForm::HallWallRight:
        x1 = 200 - h; y1 = 200 - h; x2 = 450 + 3 * h; y2 = 280 + h;
        break;
    case ViewForm::HallWallLeft:
        x1 = 30 - 3 * h; y1 = 200 - h; x2 = 280 + h; y2 = 280 + h;
        break;
    case ViewForm::SideLeft:
        // At d = 0 the left form is 160,160-200,320; at d = 9 it spreads to
        // 8.125,8.125-98.75,471.875 before truncToPixel.
        x1 = 160 - 16.875 * d; y1 = 160 - 16.875 * d; x2 = 200 - 11.25 * d; y2 = 320 + 16.875 * d;
        break;
    case ViewForm::SideRight:
        x1 = 320 + 16.875 * d; y1 = 160 - 16.875 * d; x2 = 280 + 11.25 * d; y2 = 320 + 16.875 * d;
        break;
    case ViewForm::PickUp:
        return recordForm(9.0 - f);
    }
    return {truncToPixel(x1), truncToPixel(y1), truncToPixel(x2), truncToPixel(y2)};
}

