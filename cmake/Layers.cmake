# The three layers are static libraries, each linked only to the one below it: race_game → race_framework →
# race_engine. Classes register themselves by name from static initialisers that nothing else references, so a
# layer is always linked whole; race_link_layer says so in one place.
#
#   race_link_layer(target PUBLIC|PRIVATE layer)
function(race_link_layer target scope layer)
  target_link_libraries(${target} ${scope} "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer}>")
endfunction()

