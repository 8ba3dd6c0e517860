# The rooms of src/ and, for each, the rooms below it whose headers it may include (all of them,
# not only the next one down). A room is a folder under src/; "platform/machine" is the machine's
# one record. A room's library sees only these through its include path, so an include that runs
# up fails to build; tests/rooms checks every file against the same table.
set(DOTWEAVE_ROOMS
  "platform/host="
  "picture=platform/host"
  "platform/dos=platform/host,platform/machine"
  "platform/display=platform/dos,platform/host,platform/machine"
  "platform/graphics=platform/display,platform/dos,platform/host,platform/machine"
  "platform/text=platform/display,platform/dos,platform/host,platform/machine"
  "platform/keyboard=platform/display,platform/dos,platform/host,platform/machine"
  "platform/headless=platform/text,platform/graphics,platform/keyboard,platform/display,platform/dos,platform/host,platform/machine,picture"
  "platform/sdl=platform/headless,platform/text,platform/graphics,platform/keyboard,platform/display,platform/dos,platform/host,platform/machine,picture"
  "platform/browser=platform/headless,platform/text,platform/graphics,platform/keyboard,platform/display,platform/dos,platform/host,platform/machine,picture"
  "platform/machine=platform/host"
  "platform=picture"
  "classic=platform,picture"
  "textui=platform,picture"
  "files=classic,textui,platform,picture"
  "conditions=files,classic,textui,platform,picture"
  "shell=conditions,files,classic,textui,platform,picture"
  "reveal=platform/host"
  "render=picture,platform/host"
  "depth_text=platform,picture"
  "conversions=render,files,classic,textui,platform,picture"
  "animation=render,picture,platform/host"
  "jobs=animation,conversions,render,reveal,depth_text,files,classic,textui,platform,picture"
  "page_commands=conversions,render,shell,conditions,files,classic,textui,platform,picture"
  "studio=render,reveal,depth_text,picture,platform/host")

# The rooms ROOM may include, its own among them.
function(dotweave_room_reach room out)
  foreach(entry ${DOTWEAVE_ROOMS})
    string(REPLACE "=" ";" parts "${entry}")
    list(GET parts 0 name)
    if(name STREQUAL room)
      string(REGEX REPLACE "^[^=]*=" "" below "${entry}")
      string(REPLACE "," ";" below "${below}")
      set(${out} ${room} ${below} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "${room} is not a room of src/ (cmake/rooms.cmake)")
endfunction()
