// The page's side of FetchHttpClient: one fetch per request, its own timers and body limit, and the
// end of every transfer (reply or failure) reported once to kobaruWebFetchEnded.
mergeInto(LibraryManager.library, {
  $KobaruFetch__deps: ['malloc', 'free'],
  $KobaruFetch: {
    // id -> {controller, replyTimer, totalTimer, status}
    transfers: {},

    text: function(value) {
      var size = lengthBytesUTF8(value) + 1;
      var pointer = _malloc(size);
      stringToUTF8(value, pointer, size);
      return pointer;
    },

    // The transfer, now no longer running: its timers stopped. Null when it had ended already.
    take: function(id) {
      var transfer = KobaruFetch.transfers[id];
      if (!transfer) {
        return null;
      }
      delete KobaruFetch.transfers[id];
      clearTimeout(transfer.replyTimer);
      clearTimeout(transfer.totalTimer);
      return transfer;
    },

    end: function(id, status, body, headerText, error) {
      if (!KobaruFetch.take(id)) {
        return;
      }
      var bodyPointer = 0;
      var bodyBytes = body ? body.length : 0;
      if (bodyBytes > 0) {
        bodyPointer = _malloc(bodyBytes);
        HEAPU8.set(body, bodyPointer);
      }
      var headerPointer = KobaruFetch.text(headerText);
      var errorPointer = KobaruFetch.text(error);
      _kobaruWebFetchEnded(id, status, bodyPointer, bodyBytes, headerPointer, errorPointer);
      _free(errorPointer);
      _free(headerPointer);
      if (bodyPointer) {
        _free(bodyPointer);
      }
    },

    headersOf: function(lines) {
      var headers = new Headers();
      lines.split('\n').forEach(function(line) {
        if (line === '') {
          return;
        }
        var colon = line.indexOf(':');
        if (colon <= 0) {
          throw new Error('a header line without a name');
        }
        headers.append(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
      });
      return headers;
    },
  },

  kobaru_fetch_send__deps: ['$KobaruFetch'],
  kobaru_fetch_send: function(id, post, url, headerLines, body, bodyBytes, replyTimeoutMs, totalTimeoutMs,
                              maxBodyBytes) {
    var address = UTF8ToString(url);
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var transfer = {controller: controller, replyTimer: 0, totalTimer: 0, status: 0};
    KobaruFetch.transfers[id] = transfer;
    // The page's cookies stay out of the game's requests; every reply is fresh.
    var init = {method: post ? 'POST' : 'GET', redirect: 'follow', credentials: 'omit', cache: 'no-store'};
    var origin;
    try {
      origin = new URL(address).origin;
      init.headers = KobaruFetch.headersOf(UTF8ToString(headerLines));
      if (post) {
        init.body = HEAPU8.slice(body, body + bodyBytes);
      }
      if (controller) {
        init.signal = controller.signal;
      }
    } catch (error) {
      // The browser's words can hold a header's value: only the kind of refusal is told.
      var why = 'the request could not be set up (' + (error.name || 'Error') + ')';
      setTimeout(function() { KobaruFetch.end(id, 0, null, '', why); }, 0);
      return;
    }
    var stop = function(why) {
      if (KobaruFetch.transfers[id] !== transfer) {
        return;
      }
      if (controller) {
        controller.abort();
      }
      KobaruFetch.end(id, transfer.status, null, '', why);
    };
    var tooLarge = 'reply larger than ' + maxBodyBytes + ' bytes';
    transfer.replyTimer = setTimeout(function() { stop('no reply within ' + replyTimeoutMs + ' ms'); },
                                     replyTimeoutMs);
    transfer.totalTimer = setTimeout(function() { stop('no whole reply within ' + totalTimeoutMs + ' ms'); },
                                     totalTimeoutMs);
    fetch(address, init).then(function(response) {
      if (KobaruFetch.transfers[id] !== transfer) {
        return;
      }
      clearTimeout(transfer.replyTimer);
      transfer.status = response.status;
      // Another origin would answer in the service's name.
      if (response.redirected && new URL(response.url).origin !== origin) {
        stop('a redirect away from ' + origin + ' refused');
        return;
      }
      if (Number(response.headers.get('content-length')) > maxBodyBytes) {
        stop(tooLarge);
        return;
      }
      var headerText = '';
      response.headers.forEach(function(value, name) { headerText += name + ': ' + value + '\n'; });
      var chunks = [];
      var size = 0;
      var finish = function() {
        var whole = new Uint8Array(size);
        var at = 0;
        chunks.forEach(function(chunk) {
          whole.set(chunk, at);
          at += chunk.length;
        });
        KobaruFetch.end(id, response.status, whole, headerText, '');
      };
      var reader = response.body ? response.body.getReader() : null;
      if (!reader) {
        finish();
        return;
      }
      // Read as it comes, so a reply over the limit is cut off there and never held whole.
      var next = function() {
        return reader.read().then(function(part) {
          if (KobaruFetch.transfers[id] !== transfer) {
            reader.cancel().catch(function() {});
            return;
          }
          if (part.done) {
            finish();
            return;
          }
          size += part.value.length;
          if (size > maxBodyBytes) {
            stop(tooLarge);
            return;
          }
          chunks.push(part.value);
          return next();
        });
      };
      return next();
    }).catch(function(error) {
      stop('the transfer failed: ' + (error && error.message ? error.message : error));
    });
  },

  kobaru_fetch_abort__deps: ['$KobaruFetch'],
  kobaru_fetch_abort: function(id) {
    var transfer = KobaruFetch.take(id);
    if (transfer && transfer.controller) {
      transfer.controller.abort();
    }
  },
});
