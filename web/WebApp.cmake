# The browser build's program: the desktop's window runner and its game, with the page's
# entry point (src/app/web) in place of main.cpp, written out as zelvora.js + zelvora.wasm +
# zelvora.data (the shipped configuration and the font) next to the project's own index.html,
# in ZELVORA_WEB_OUT.

set(ZELVORA_WEB_OUT "${CMAKE_BINARY_DIR}" CACHE PATH "Folder of the page and its files")
set(ZELVORA_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of DejaVuSans.ttf (fonts-dejavu-core)")
set(web_fonts "${ZELVORA_WEB_FONTS}/DejaVuSans.ttf" "${ZELVORA_WEB_FONTS}/DejaVuSans-Bold.ttf")
foreach(f ${web_fonts})
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "missing ${f}: install fonts-dejavu-core (./run web does)")
  endif()
endforeach()

# The page's entry point in place of main.cpp, on the desktop's runners (the window runner and
# what it needs; the headless runner and the bot stay unlinked, as nothing of the page calls them).
file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/*.cpp)
add_executable(zelvora ${web_srcs})
target_link_libraries(zelvora PRIVATE zv_runner)

file(GLOB shipped_config CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(page_files "${CMAKE_SOURCE_DIR}/web/library-funcs.json" ${shipped_config} ${web_fonts})
string(REPLACE ";" "\;" page_files_escaped "${page_files}")
set_target_properties(zelvora PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${ZELVORA_WEB_OUT}"
  LINK_DEPENDS "${page_files_escaped}")
target_link_options(zelvora PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=33554432
  # SDL2_mixer's audio needs these two from Emscripten's JS library. Given from a file: CMake
  # mangles the '$' of their names on a command line.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
  "-sEXPORTED_FUNCTIONS=['_main','_zv_web_start','_zv_web_request']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  -lidbfs.js
  # The shipped configuration where ShippedData looks for it in a page.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/config"
  "SHELL:--preload-file ${ZELVORA_WEB_FONTS}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${ZELVORA_WEB_FONTS}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")

# The page itself: copied whenever it changes, with or without a relink.
add_custom_command(OUTPUT "${ZELVORA_WEB_OUT}/index.html"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/index.html" "${ZELVORA_WEB_OUT}/index.html"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/index.html")
add_custom_target(zelvora_page ALL DEPENDS "${ZELVORA_WEB_OUT}/index.html")
