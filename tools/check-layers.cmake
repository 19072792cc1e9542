# The layers of the code, and which of them each may include. Run by the build before any
# library compiles (cmake -DROOT=<source dir> -P tools/check-layers.cmake); an include that
# reaches up a layer fails the build with the file, the line and what that layer may use.
#
# A layer is a list of folders (each folder alone, not its subfolders); a layer may always
# include itself. Keep this table and the README's layer list saying the same thing.

cmake_minimum_required(VERSION 3.25)

set(layer_names engine nrbf sdl headless web numbers platform save controllers scene app)

set(engine_dirs src/engine)
set(engine_may "")
set(nrbf_dirs src/engine/nrbf)
set(nrbf_may "")
set(sdl_dirs src/engine/sdl)
set(sdl_may engine)
set(headless_dirs src/engine/headless)
set(headless_may engine sdl)
set(web_dirs src/engine/web)
# The window's canvas fit and text layout are plain C++, shared with the page.
set(web_may engine sdl)
set(numbers_dirs src/core/numbers)
set(numbers_may engine)
# The platform's own services behind the game's interfaces: files, analytics lines, the
# built-in video, push and notification stores, sound synthesis, the settings file.
set(platform_dirs src/platform)
set(platform_may engine)
# The player record, its file and the rules its loaded values are repaired against.
set(save_dirs src/core/save src/core/rules)
set(save_may engine nrbf numbers platform)
# The controllers, which reach each other through their Instance.
set(controllers_dirs src/core src/economy src/ui src/closet src/onboarding src/services)
set(controllers_may engine nrbf numbers platform save)
set(scene_dirs src/scene)
set(scene_may engine nrbf numbers platform save controllers)
set(app_dirs app app/lib)
set(app_may engine nrbf sdl headless web numbers platform save controllers scene)

if(NOT ROOT)
  message(FATAL_ERROR "check-layers: pass -DROOT=<source dir>")
endif()

# The layer a folder (relative to ROOT) belongs to, or "" when none.
function(layer_of_dir dir out)
  set(found "")
  foreach(layer IN LISTS layer_names)
    if(dir IN_LIST ${layer}_dirs)
      set(found ${layer})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE files RELATIVE ${ROOT} ${ROOT}/src/*.h ${ROOT}/src/*.cpp ${ROOT}/app/*.h ${ROOT}/app/*.cpp)
list(SORT files)
foreach(file IN LISTS files)
  get_filename_component(dir ${file} DIRECTORY)
  layer_of_dir(${dir} layer)
  if(NOT layer)
    string(APPEND faults "${file}: its folder ${dir} is in no layer (add it to tools/check-layers.cmake)\n")
    continue()
  endif()
  set(allowed ${layer} ${${layer}_may})
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" included "${line}")
    # Includes name a path from src/ (or from the root, for the program's own headers).
    if(EXISTS ${ROOT}/src/${included})
      set(target src/${included})
    elseif(EXISTS ${ROOT}/${included})
      set(target ${included})
    else()
      continue()
    endif()
    get_filename_component(target_dir ${target} DIRECTORY)
    layer_of_dir(${target_dir} target_layer)
    if(target_layer AND NOT target_layer IN_LIST allowed)
      list(JOIN allowed ", " allowed_text)
      string(APPEND faults "${file}: includes \"${included}\" of the ${target_layer} layer; the ${layer} layer may include only ${allowed_text}\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "An include breaks the layers:\n${faults}")
endif()
