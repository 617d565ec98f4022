# The page: the machine and the program compiled to WebAssembly on the web host, with the
# page's own HTML, script and style beside them in <build>/page/.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "DAUBSTER_WEB needs the Emscripten toolchain: configure with emcmake cmake")
endif()

set(web_dir ${CMAKE_CURRENT_SOURCE_DIR}/host/web)
set(page_dir ${CMAKE_BINARY_DIR}/page)
# Of the desktop's pieces, those that need no libpng: the printer's stream reader, job
# splitter and page renderer, and the importer's fitting and colours with the picture file's layout.
set(shared_dir ${CMAKE_CURRENT_SOURCE_DIR}/host)
add_executable(daubster_web ${CMAKE_CURRENT_SOURCE_DIR}/app/web_main.cpp ${web_dir}/web_host.cpp
  ${web_dir}/web_keys.cpp ${web_dir}/web_printer.cpp ${web_dir}/web_open.cpp
  ${web_dir}/web_rescue.cpp ${shared_dir}/rescue/rescue.cpp
  ${shared_dir}/printer/escp_reader.cpp ${shared_dir}/printer/job_splitter.cpp
  ${shared_dir}/printer/page.cpp
  ${shared_dir}/picture_png/canvas_fit.cpp ${shared_dir}/picture_png/colour_dither.cpp
  ${shared_dir}/picture_png/picture_pixels.cpp ${shared_dir}/picture_png/opened_names.cpp)
target_link_libraries(daubster_web PRIVATE daubster_program)
target_include_directories(daubster_web PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
daubster_warn(daubster_web)
# Only main catches the machine's halt; code between it and the throw keeps no resources, so
# the rest is built without unwinding tables, which keeps calls direct and the code small.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/app/web_main.cpp PROPERTIES COMPILE_OPTIONS -fexceptions)
set(web_exports _main _web_woken _web_pointer_at _web_pointer_motion _web_button _web_key_down
  _web_key_up _web_focus_lost _web_open_begin _web_open_rows _web_open_finish _web_open_answer
  _web_rescue_take _web_rescue_bytes _web_rescue_keep _web_rescue_answer _malloc _free)
string(REPLACE ";" "," web_exports "${web_exports}")
target_link_options(daubster_web PRIVATE
  -fexceptions
  -sASYNCIFY
  # The saved wasm stack of the program's deepest loops, with room to spare.
  -sASYNCIFY_STACK_SIZE=262144
  -sENVIRONMENT=web
  -sINVOKE_RUN=0
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=${web_exports}
  -sEXPORTED_RUNTIME_METHODS=ccall,callMain,FS,IDBFS,UTF8ToString
  -lidbfs.js)
set_target_properties(daubster_web PROPERTIES OUTPUT_NAME daubster RUNTIME_OUTPUT_DIRECTORY
  ${page_dir})

set(page_files index.html page.js page.css service-worker.js manifest.webmanifest icon.svg)
foreach(file ${page_files})
  configure_file(${web_dir}/${file} ${page_dir}/${file} COPYONLY)
endforeach()

# A gzip copy of every file served, which host/web/serve.js sends to a browser that takes gzip.
set(gz_files)
foreach(file ${page_files} daubster.js daubster.wasm)
  set(depends ${page_dir}/${file})
  if(file MATCHES "^daubster\\.")
    set(depends daubster_web)
  endif()
  add_custom_command(OUTPUT ${page_dir}/${file}.gz
    COMMAND gzip -9 -n -k -f ${page_dir}/${file}
    DEPENDS ${depends}
    COMMENT "Compressing ${file}")
  list(APPEND gz_files ${page_dir}/${file}.gz)
endforeach()
add_custom_target(daubster_page_gz ALL DEPENDS ${gz_files})
