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
  target_link_options(${target} PRIVATE ${options}
                      "SHELL:--preload-file ${SPIDER_WEB_FONT}@${SPIDER_WEB_FONT}")
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
endfunction()

# The demo makes its own sounds and needs only the font.
spider_web_page(engine-demo)
spider_web_page(spider PRELOAD ${CMAKE_SOURCE_DIR}/content@/content)
spider_web_page(storage-probe PRELOAD ${CMAKE_SOURCE_DIR}/content/config@/content/config)
