# Monkey scripts, written at configure time into the build tree: random taps, drags, holds and
# swipes on every level in both arrangements and on the scenes that stand without a level. They
# look for crashes, soft-locks that hang a frame, engine assertions and (in the sanitizer build)
# memory and undefined-behaviour faults; they expect nothing of the game itself beyond surviving,
# except that a level whose templates have physics bodies ends with every moving body in view.
#
# A level is entered the way its own solution enters it: the solution's lines up to and including
# the first `play`/`bundle`/`scene` line (so preferences it sets first carry over). The scenario
# run uses solve-scenario.play when there is one, else the simple entry with "scenario" put in.
#
# everyfix_monkey_tests(<out_dir> <seconds>) defines tests monkey.<Level>.<arrangement> and
# monkey.scene.<Scene>, and lists their names in EVERYFIX_MONKEY_TESTS for the caller to label.

# The entry lines of a solution script, as one text; empty when the script enters nothing.
function(_everyfix_monkey_entry script out)
  # Lines by hand: a CMake list would split a line at every ";" (comments have them).
  file(READ "${script}" content)
  string(REPLACE ";" "<semicolon>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(entry "")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" s)
    if(s STREQUAL "" OR s MATCHES "^#")
      continue()
    endif()
    string(REPLACE "<semicolon>" ";" s "${s}")
    string(APPEND entry "${s}\n")
    if(s MATCHES "^(play|bundle|scene)[ \t]")
      set(${out} "${entry}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

function(_everyfix_monkey_write path body)
  # Rewritten only when it changes, so a reconfigure does not touch the scripts' times.
  file(CONFIGURE OUTPUT "${path}" CONTENT "${body}" @ONLY)
endfunction()

function(everyfix_monkey_tests out_dir seconds)
  set(made "")
  file(GLOB solutions CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/levels/*/solve-simple.play)
  foreach(simple IN LISTS solutions)
    get_filename_component(dir "${simple}" DIRECTORY)
    get_filename_component(level "${dir}" NAME)
    _everyfix_monkey_entry("${simple}" simple_entry)
    if(simple_entry STREQUAL "")
      message(WARNING "monkey: ${level}/solve-simple.play enters no level; no monkey run for it")
      continue()
    endif()
    set(scenario_entry "")
    if(EXISTS "${dir}/solve-scenario.play")
      _everyfix_monkey_entry("${dir}/solve-scenario.play" scenario_entry)
    endif()
    if(scenario_entry STREQUAL "")
      string(REGEX REPLACE "([ \t])simple([ \t\n])" "\\1scenario\\2" scenario_entry "${simple_entry}")
    endif()
    # A level with physics bodies must keep them in sight whatever the monkey did to them: walls
    # or a reset bring back whatever is thrown (a body lost off screen for good is a soft-lock).
    set(closing "")
    file(GLOB templates CONFIGURE_DEPENDS "${dir}/*.json")
    foreach(t IN LISTS templates)
      file(READ "${t}" template)
      if(template MATCHES "\"type\": *\"Rigidbody\"")
        set(closing "expect bodies inside\n")
      endif()
    endforeach()
    foreach(arr simple scenario)
      set(script "${out_dir}/${level}.${arr}.play")
      _everyfix_monkey_write("${script}"
        "# ${level}, ${arr} arrangement: random input for ${seconds} s of game time.\n${${arr}_entry}monkey ${seconds} seed 1\n${closing}")
      list(APPEND made "monkey.${level}.${arr}" "${script}")
    endforeach()
  endforeach()

  # The engine's demo scenes stay put under any input: nothing in them leaves the scene.
  foreach(scene EngineDemo EngineDemoStill MediaDemo)
    set(script "${out_dir}/scene.${scene}.play")
    _everyfix_monkey_write("${script}"
      "# ${scene}: random input for ${seconds} s of game time.\nscene ${scene}\nmonkey ${seconds} seed 1\nexpect scene ${scene}\n")
    list(APPEND made "monkey.scene.${scene}" "${script}")
  endforeach()
  # The menus: their buttons lead on to other scenes, which the monkey then plays in as well.
  foreach(scene MainMenu LevelSelection O_LevelSelection)
    set(script "${out_dir}/scene.${scene}.play")
    _everyfix_monkey_write("${script}"
      "# ${scene} and wherever its buttons lead: random input for ${seconds} s of game time.\nscene ${scene}\nmonkey ${seconds} seed 1\n")
    list(APPEND made "monkey.scene.${scene}" "${script}")
  endforeach()

  set(names "")
  while(made)
    list(POP_FRONT made name script)
    everyfix_script_test(${name} ${CMAKE_BINARY_DIR}/script_data/${name} --headless --script ${script})
    list(APPEND names ${name})
  endwhile()
  set(EVERYFIX_MONKEY_TESTS "${names}" PARENT_SCOPE)
endfunction()
