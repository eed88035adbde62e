# Fails unless LIBRARY's dynamic symbol table defines the load hook and every
# native method the host declares.
set(names
    JNI_OnLoad
    refreshWithGameID setStorageDir getStorageDir resetMasteryData resetLocData
    resetCoinsDisplay resetPointsDisplay resetUserPrizes gameBackButtonPressed
    canHandleBackButton showCoinsConvertedAnimation openStoreMenu getGiftCostByPrizeID
    getCurrentGameState showSimpleConfirmationWithTitleAndContent
    showAcceptedGiftsConfirmation setIsIphone5 getPrizeCodeByPrizeID getPrizeNameByPrizeID)
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE table RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${LIBRARY}")
endif()
string(REGEX MATCHALL " T [A-Za-z0-9_]+" defined "${table}")
string(REPLACE " T " ";" defined "${defined}")
set(missing "")
foreach(n IN LISTS names)
  if(n STREQUAL "JNI_OnLoad")
    set(symbol ${n})
  else()
    set(symbol Java_com_orvane_tovi_jni_VantorJNIBridge_${n})
  endif()
  list(FIND defined ${symbol} at)
  if(at EQUAL -1)
    list(APPEND missing ${symbol})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "not exported: ${missing}")
endif()
list(LENGTH names n)
message(STATUS "all ${n} names exported")
