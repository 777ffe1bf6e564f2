// The application icon, in every size that the resources hold.
#pragma once

#include <QIcon>

namespace orvane {

// Sizes drawn by app/icons/make_icons and shipped in the resources.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 256};

QIcon AppIcon();

}  // namespace orvane
