# The browser build's program: the desktop's window runner and its game, with the page's
# entry point (src/app/web) in place of main.cpp, written out as zelvora.js + zelvora.wasm +
# zelvora.data (the shipped configuration and the fonts, cut down to the characters the game
# draws) next to the project's page, its manifest, icons and service worker, in
# ZELVORA_WEB_OUT. The icons are drawn by the desktop program (ZELVORA_ICON_TOOL, built for
# this machine: an Emscripten build cannot run its own output).

set(ZELVORA_WEB_OUT "${CMAKE_BINARY_DIR}" CACHE PATH "Folder of the page and its files")
set(ZELVORA_WEB_FONTS "/usr/share/fonts/truetype/dejavu" CACHE PATH "Folder of DejaVuSans.ttf (fonts-dejavu-core)")
set(web_fonts "${ZELVORA_WEB_FONTS}/DejaVuSans.ttf" "${ZELVORA_WEB_FONTS}/DejaVuSans-Bold.ttf")
foreach(f ${web_fonts})
  if(NOT EXISTS "${f}")
    message(FATAL_ERROR "missing ${f}: install fonts-dejavu-core (./run web does)")
  endif()
endforeach()

# The fonts, holding only the glyphs of the characters in the sources and the shipped
# configuration (web/glyphs.py), through fonttools' pyftsubset; without the OpenType layout
# tables and the MATH table, which SDL_ttf without HarfBuzz never reads (its kerning comes
# from 'kern').
find_program(ZELVORA_PYFTSUBSET pyftsubset)
find_program(ZELVORA_PYTHON python3)
if(NOT ZELVORA_PYFTSUBSET OR NOT ZELVORA_PYTHON)
  message(FATAL_ERROR "missing pyftsubset or python3: install fonttools (./run web does)")
endif()
set(web_font_dir "${CMAKE_BINARY_DIR}/fonts")
file(GLOB_RECURSE glyph_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h
     ${CMAKE_SOURCE_DIR}/data/*)
add_custom_command(OUTPUT "${web_font_dir}/glyphs.txt"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${web_font_dir}"
  COMMAND ${ZELVORA_PYTHON} "${CMAKE_SOURCE_DIR}/web/glyphs.py" "${web_font_dir}/glyphs.txt"
          "${CMAKE_SOURCE_DIR}/src" "${CMAKE_SOURCE_DIR}/data"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/glyphs.py" ${glyph_sources})
set(web_subset_fonts)
foreach(f ${web_fonts})
  get_filename_component(name "${f}" NAME)
  add_custom_command(OUTPUT "${web_font_dir}/${name}"
    COMMAND ${ZELVORA_PYFTSUBSET} "${f}" "--text-file=${web_font_dir}/glyphs.txt" "--drop-tables+=FFTM,GSUB,GPOS,GDEF,MATH"
            "--output-file=${web_font_dir}/${name}"
    DEPENDS "${f}" "${web_font_dir}/glyphs.txt")
  list(APPEND web_subset_fonts "${web_font_dir}/${name}")
endforeach()
add_custom_target(zelvora_fonts DEPENDS ${web_subset_fonts})

# The page's entry point in place of main.cpp, on the desktop's runners (the window runner and
# what it needs; the headless runner and the bot stay unlinked, as nothing of the page calls them).
file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/app/web/*.cpp)
add_executable(zelvora ${web_srcs})
target_link_libraries(zelvora PRIVATE zv_runner)
add_dependencies(zelvora zelvora_fonts)

file(GLOB shipped_config CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set(page_files "${CMAKE_SOURCE_DIR}/web/library-funcs.json" ${shipped_config} ${web_subset_fonts})
string(REPLACE ";" "\;" page_files_escaped "${page_files}")
set_target_properties(zelvora PROPERTIES
  SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${ZELVORA_WEB_OUT}"
  LINK_DEPENDS "${page_files_escaped}")
target_link_options(zelvora PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  # The small allocator: nothing is allocated per frame, so its speed does not show.
  -sMALLOC=emmalloc
  -sINITIAL_MEMORY=33554432
  # Only a page runs it: no code for Node or workers.
  -sENVIRONMENT=web
  # SDL2_mixer's audio needs these two from Emscripten's JS library. Given from a file: CMake
  # mangles the '$' of their names on a command line.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
  "-sEXPORTED_FUNCTIONS=['_main','_zv_web_start','_zv_web_request','_zv_web_visibility']"
  "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']"
  # What every browser that runs the game (it needs WebAssembly exceptions) has anyway:
  # TextDecoder, no polyfills; and no bookkeeping of GL errors or errno that nothing reads.
  -sTEXTDECODER=2
  -sPOLYFILL=0
  -sGL_TRACK_ERRORS=0
  -sSUPPORT_ERRNO=0
  -lidbfs.js
  # The shipped configuration where ShippedData looks for it in a page.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/config"
  "SHELL:--preload-file ${web_font_dir}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${web_font_dir}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")

# The icons, the manifest, then the page and its service worker stamped with the build's id.
set(ZELVORA_ICON_TOOL "" CACHE FILEPATH "The desktop zelvora built for this machine, to draw the icons with")
if(NOT ZELVORA_ICON_TOOL OR NOT EXISTS "${ZELVORA_ICON_TOOL}")
  message(FATAL_ERROR "ZELVORA_ICON_TOOL must name the desktop zelvora built for this machine, "
                      "to draw the icons (./run web builds it)")
endif()
set(web_icons)
foreach(size 192 512)
  # Then written again in fewer bytes, the same pixels (web/pngpack.py).
  add_custom_command(OUTPUT "${ZELVORA_WEB_OUT}/icon-${size}.png"
    COMMAND "${ZELVORA_ICON_TOOL}" --icon "${ZELVORA_WEB_OUT}/icon-${size}.png" --size ${size}
    COMMAND ${ZELVORA_PYTHON} "${CMAKE_SOURCE_DIR}/web/pngpack.py" "${ZELVORA_WEB_OUT}/icon-${size}.png"
    DEPENDS "${ZELVORA_ICON_TOOL}" "${CMAKE_SOURCE_DIR}/web/pngpack.py")
  list(APPEND web_icons "${ZELVORA_WEB_OUT}/icon-${size}.png")
endforeach()
add_custom_command(OUTPUT "${ZELVORA_WEB_OUT}/manifest.webmanifest"
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest"
          "${ZELVORA_WEB_OUT}/manifest.webmanifest"
  DEPENDS "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest")
add_custom_command(OUTPUT "${ZELVORA_WEB_OUT}/index.html" "${ZELVORA_WEB_OUT}/sw.js"
  COMMAND ${CMAKE_COMMAND} "-DOUT=${ZELVORA_WEB_OUT}" "-DSRC=${CMAKE_SOURCE_DIR}/web"
          -P "${CMAKE_SOURCE_DIR}/web/Stamp.cmake"
  DEPENDS zelvora ${web_icons} "${ZELVORA_WEB_OUT}/manifest.webmanifest" "${CMAKE_SOURCE_DIR}/web/index.html"
          "${CMAKE_SOURCE_DIR}/web/sw.js" "${CMAKE_SOURCE_DIR}/web/Stamp.cmake")
add_custom_target(zelvora_page ALL DEPENDS "${ZELVORA_WEB_OUT}/index.html" "${ZELVORA_WEB_OUT}/sw.js")

# The game's code that runs once per event rather than per frame (screens, rank board, ads,
# services, stored values, the driver and its commands) is compiled for size; the engine, physics,
# presentation and the window backend stay at -O2, where the frame time goes.
foreach(t zv_storage zv_game_services zv_ads zv_ui zv_rank zv_scenes zv_app zv_host zv_headless zv_services zv_adnet zv_runner)
  target_compile_options(${t} PRIVATE -Os)
endforeach()
