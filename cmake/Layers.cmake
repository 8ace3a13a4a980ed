# The three layers are static libraries, each linked only to the one below it: race_game → race_framework →
# race_engine. Classes register themselves by name from static initialisers that nothing else references, so a
# layer is always linked whole; race_link_layer says so in one place.
#
#   race_link_layer(target PUBLIC|PRIVATE layer)
function(race_link_layer target scope layer)
  target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
endfunction()

# race_content_beside(): the programs built into the current folder find the game's content beside them (a link
# to the source tree's content/), as the installed game finds its own.
function(race_content_beside)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/content ${CMAKE_CURRENT_BINARY_DIR}/content SYMBOLIC)
endfunction()
