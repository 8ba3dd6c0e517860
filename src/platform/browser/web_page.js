// The web display's calls into the page (web_page.h); the page itself is Module.page
// (web_page_setup.js).
mergeInto(LibraryManager.library, {
  web_page_open_screen: function () {
    Module.page.openScreen();
  },

  web_page_close_screen: function () {
    Module.page.closeScreen();
  },

  web_page_show: function (rgba, x, y, width, height) {
    Module.page.show(HEAPU8.subarray(rgba, rgba + width * height * 4), x, y, width, height);
  },

  web_page_next_key: function (key, size, modifiers) {
    var event = Module.page.keys.shift();
    if (!event) return 0;
    stringToUTF8(event.key, key, size);
    HEAP32[modifiers >> 2] = event.modifiers;
    return 1;
  },

  web_page_wait: function (timeout_ms) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module.page.waitForKey(timeout_ms, wakeUp);
    });
  },

  web_page_settled: function () {
    Module.page.settled();
  },

  web_page_bell: function () {
    Module.page.bell();
  },

  web_page_key_script: function () {
    var script = Module.page.keyScript();
    if (script === null) return 0;
    var size = lengthBytesUTF8(script) + 1;
    var text = _malloc(size);
    stringToUTF8(script, text, size);
    return text;
  },

  web_page_key_script__deps: ['malloc'],

  web_page_report: function (text) {
    Module.page.report(UTF8ToString(text));
  },
});
