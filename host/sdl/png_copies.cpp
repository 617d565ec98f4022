// The PNG copy the desktop leaves beside each picture kept, so the people around the child
// can open, send or print it with anything. It shows the colours on the screen at the Keep,
// whatever the palette was changed to. A copy that cannot be written is one line on stderr:
// the picture itself is kept already and stays as it is.
#include <cstdio>

#include "host/picture_png/picture_png.h"
#include "host/sdl/sdl_host.h"
#include "machine/graphics.h"
#include "machine/machine.h"

namespace desktop {

void SdlHost::file_replaced(const std::filesystem::path& host_path, std::string_view dos_name) {
  if (!options_.png_copies || screen_ == nullptr) return;
  if (const picture_png::Problem problem =
          picture_png::write_png_copy(host_path, dos_name, picture_png::colours_on_show(*screen_)))
    std::fprintf(stderr, "daubster: no PNG copy of the picture: %s\n", problem->c_str());
}

}  // namespace desktop
