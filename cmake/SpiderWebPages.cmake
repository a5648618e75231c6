# The web pages: what each executable packs into its .data file (preloaded into the in-memory
# file system before main runs). Fonts go where the engine looks for the system's fonts.
set(SPIDER_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

function(spider_web_page target)
  if(NOT TARGET ${target})
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "PRELOAD" ${ARGN})
  set(options)
  foreach(item IN LISTS ARG_PRELOAD)
    list(APPEND options "SHELL:--preload-file ${item}")
  endforeach()
  # The theme mock-ups are for people choosing colours, not for the game.
  if(ARG_PRELOAD)
    list(APPEND options "SHELL:--exclude-file */themes/previews/*")
  endif()
  target_link_options(${target} PRIVATE ${options}
                      "SHELL:--preload-file ${SPIDER_WEB_FONT}@${SPIDER_WEB_FONT}")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()

# The demo makes its own sounds and needs only the font.
spider_web_page(engine-demo)
# The game also carries the theme bundles, where it looks for them (SPIDER_DEFAULT_BUNDLE_DIR);
# scripts/build-web.sh copies them from the desktop build, whose packer makes them.
set(spider_preload ${CMAKE_SOURCE_DIR}/content@/content)
if(EXISTS ${CMAKE_BINARY_DIR}/bundles)
  list(APPEND spider_preload ${CMAKE_BINARY_DIR}/bundles@${CMAKE_BINARY_DIR}/bundles)
endif()
spider_web_page(spider PRELOAD ${spider_preload})
spider_web_page(storage-probe PRELOAD ${CMAKE_SOURCE_DIR}/content/config@/content/config)
