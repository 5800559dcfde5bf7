// The status label under the form: two links to the product web site and the
// number of running game windows.
#pragma once

#include <QString>
#include <cstddef>

// Where docs/site of this repository is published; the status label links to
// its troubleshooting.html and gaming.html.
inline constexpr char productSiteAddress[] = "https://herdcaller.github.io/";

QString statusLabelText(std::size_t gameWindowCount);
