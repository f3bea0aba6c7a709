// A picture as the trace shows it drawn, compared the same way by the tests
// of the actors, the view and the techniques.
#pragma once

#include <ostream>
#include <string>

// Image file name (below the asset folder) and rectangle.
struct Draw {
    std::string img;
    int x1, y1, x2, y2;
    bool operator==(const Draw&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Draw& d);

// The file name of an image (below the asset folder), as the trace gives it.
std::string imageName(int imageId);
