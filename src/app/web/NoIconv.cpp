// The page's character-set conversion: none. The C library's iconv brings some 150 KB of
// East Asian code-page tables into the download, for SDL_iconv alone, which the game never
// reaches (it hands SDL_ttf UTF-8, and SDL only converts the wide strings of its own rare
// messages). Defining the three functions here keeps the library's out of the link; a
// conversion asked for fails as an unsupported one does.
#include <iconv.h>

#include <cerrno>
#include <cstddef>

extern "C" {

iconv_t iconv_open(const char*, const char*) {
  errno = EINVAL;
  return reinterpret_cast<iconv_t>(-1);
}

std::size_t iconv(iconv_t, char**, std::size_t*, char**, std::size_t*) {
  errno = EBADF;
  return static_cast<std::size_t>(-1);
}

int iconv_close(iconv_t) { return 0; }

}  // extern "C"
