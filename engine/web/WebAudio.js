// The page's side of WebAudioEngine: one audio context, every file decoded once with
// decodeAudioData, each sound a gain node fed by a buffer source (a new source after every pause or
// seek, as a source plays only once). Module.kobaruAudioState() tells the browser tests what is heard.
mergeInto(LibraryManager.library, {
  $KobaruAudio__deps: ['$FS', 'malloc', 'free'],
  $KobaruAudio: {
    context: null,
    // path -> {buffer, failed, waiters}: waiters hear true or false once the decoding is over.
    buffers: {},
    // id -> {path, loop, gain, source, buffer, offset, startedAt, paused}
    sounds: {},
    counts: {started: 0, decoded: 0, failed: 0},

    decode: function(path) {
      var entry = KobaruAudio.buffers[path];
      if (entry) {
        return entry;
      }
      entry = {buffer: null, failed: false, waiters: []};
      KobaruAudio.buffers[path] = entry;
      var settle = function(buffer) {
        entry.buffer = buffer;
        entry.failed = buffer === null;
        KobaruAudio.counts[buffer === null ? 'failed' : 'decoded']++;
        var waiters = entry.waiters;
        entry.waiters = [];
        waiters.forEach(function(waiter) { waiter(buffer !== null); });
      };
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (error) {
        console.warn('W/WebAudio: ' + path + ' cannot be read');
        settle(null);
        return entry;
      }
      var failed = function(error) {
        console.warn('W/WebAudio: ' + path + ' cannot be decoded: ' + error);
        settle(null);
      };
      // The callbacks answer in every browser; the promise newer ones also return is only quieted.
      var answer = KobaruAudio.context.decodeAudioData(bytes.buffer, settle, failed);
      if (answer && answer.catch) {
        answer.catch(function() {});
      }
      return entry;
    },

    // Where the sound is within its pass, in seconds.
    position: function(sound) {
      if (!sound.source) {
        return sound.offset;
      }
      var elapsed = KobaruAudio.context.currentTime - sound.startedAt;
      var duration = sound.buffer.duration;
      return duration > 0 ? elapsed % duration : 0;
    },

    start: function(id, sound) {
      var context = KobaruAudio.context;
      var source = context.createBufferSource();
      source.buffer = sound.buffer;
      source.loop = sound.loop;
      source.connect(sound.gain);
      var duration = sound.buffer.duration;
      var offset = sound.loop && duration > 0 ? sound.offset % duration : sound.offset;
      source.onended = function() {
        if (sound.source !== source) {
          return;
        }
        sound.source = null;
        KobaruAudio.finish(id);
      };
      sound.source = source;
      sound.startedAt = context.currentTime - offset;
      source.start(0, offset);
      KobaruAudio.counts.started++;
    },

    silence: function(sound) {
      var source = sound.source;
      if (!source) {
        return;
      }
      sound.source = null;
      source.onended = null;
      try {
        source.stop();
      } catch (error) {
        // Never started or already over: silent either way.
      }
      source.disconnect();
    },

    drop: function(id) {
      var sound = KobaruAudio.sounds[id];
      if (!sound) {
        return;
      }
      KobaruAudio.silence(sound);
      sound.gain.disconnect();
      delete KobaruAudio.sounds[id];
    },

    finish: function(id) {
      KobaruAudio.drop(id);
      _kobaruWebAudioFinished(id);
    },

    // The answer comes later, never inside the engine's own call.
    answerPreload: function(path, ok) {
      setTimeout(function() {
        var size = lengthBytesUTF8(path) + 1;
        var text = _malloc(size);
        stringToUTF8(path, text, size);
        _kobaruWebAudioPreloaded(text, ok ? 1 : 0);
        _free(text);
      }, 0);
    },

    // Browsers start a context only from a tap, a click or a key: the first one resumes it.
    unlockOnGesture: function() {
      var events = ['pointerdown', 'mousedown', 'touchend', 'keydown', 'click'];
      var context = KobaruAudio.context;
      var unlock = function() {
        if (context.state === 'running') {
          events.forEach(function(name) { window.removeEventListener(name, unlock, true); });
          return;
        }
        context.resume().then(function() {
          if (context.state === 'running') {
            events.forEach(function(name) { window.removeEventListener(name, unlock, true); });
          }
        }, function() {});
      };
      events.forEach(function(name) { window.addEventListener(name, unlock, true); });
    },
  },

  kobaru_audio_open__deps: ['$KobaruAudio'],
  kobaru_audio_open: function() {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      return 0;
    }
    try {
      KobaruAudio.context = new Context();
    } catch (error) {
      console.warn('W/WebAudio: no audio context: ' + error);
      return 0;
    }
    KobaruAudio.unlockOnGesture();
    Module['kobaruAudioState'] = function() {
      var playing = 0;
      var sounds = 0;
      for (var id in KobaruAudio.sounds) {
        sounds++;
        if (KobaruAudio.sounds[id].source) {
          playing++;
        }
      }
      var counts = KobaruAudio.counts;
      return {context: KobaruAudio.context.state, sounds: sounds, playing: playing, started: counts.started,
              decoded: counts.decoded, failed: counts.failed};
    };
    return 1;
  },

  kobaru_audio_play__deps: ['$KobaruAudio'],
  kobaru_audio_play: function(id, path, loop, volume) {
    var entry = KobaruAudio.decode(UTF8ToString(path));
    if (entry.failed) {
      return 0;
    }
    var gain = KobaruAudio.context.createGain();
    gain.gain.value = volume;
    gain.connect(KobaruAudio.context.destination);
    var sound = {path: UTF8ToString(path), loop: loop !== 0, gain: gain, source: null, buffer: entry.buffer,
                 offset: 0, startedAt: 0, paused: false};
    KobaruAudio.sounds[id] = sound;
    if (entry.buffer) {
      KobaruAudio.start(id, sound);
      return 1;
    }
    entry.waiters.push(function(ok) {
      if (KobaruAudio.sounds[id] !== sound) {
        return;
      }
      if (!ok) {
        KobaruAudio.finish(id);
        return;
      }
      sound.buffer = entry.buffer;
      if (!sound.paused) {
        KobaruAudio.start(id, sound);
      }
    });
    return 1;
  },

  kobaru_audio_stop__deps: ['$KobaruAudio'],
  kobaru_audio_stop: function(id) {
    KobaruAudio.drop(id);
  },

  kobaru_audio_stop_all__deps: ['$KobaruAudio'],
  kobaru_audio_stop_all: function() {
    Object.keys(KobaruAudio.sounds).forEach(function(id) { KobaruAudio.drop(id); });
  },

  kobaru_audio_pause__deps: ['$KobaruAudio'],
  kobaru_audio_pause: function(id) {
    var sound = KobaruAudio.sounds[id];
    if (!sound || sound.paused) {
      return;
    }
    sound.offset = KobaruAudio.position(sound);
    KobaruAudio.silence(sound);
    sound.paused = true;
  },

  kobaru_audio_resume__deps: ['$KobaruAudio'],
  kobaru_audio_resume: function(id) {
    var sound = KobaruAudio.sounds[id];
    if (!sound || !sound.paused) {
      return;
    }
    sound.paused = false;
    if (sound.buffer) {
      KobaruAudio.start(id, sound);
    }
  },

  kobaru_audio_seek__deps: ['$KobaruAudio'],
  kobaru_audio_seek: function(id, seconds) {
    var sound = KobaruAudio.sounds[id];
    if (!sound) {
      return 0;
    }
    sound.offset = seconds;
    if (sound.source) {
      KobaruAudio.silence(sound);
      KobaruAudio.start(id, sound);
    }
    return 1;
  },

  kobaru_audio_set_loop__deps: ['$KobaruAudio'],
  kobaru_audio_set_loop: function(id, loop) {
    var sound = KobaruAudio.sounds[id];
    if (!sound) {
      return;
    }
    // A source that stops looping plays to the end of the pass it is in, then ends.
    sound.loop = loop !== 0;
    if (sound.source) {
      sound.source.loop = sound.loop;
    }
  },

  kobaru_audio_set_volume__deps: ['$KobaruAudio'],
  kobaru_audio_set_volume: function(id, volume) {
    var sound = KobaruAudio.sounds[id];
    if (sound) {
      sound.gain.gain.value = volume;
    }
  },

  kobaru_audio_preload__deps: ['$KobaruAudio'],
  kobaru_audio_preload: function(path) {
    var name = UTF8ToString(path);
    var entry = KobaruAudio.decode(name);
    if (entry.buffer || entry.failed) {
      KobaruAudio.answerPreload(name, !entry.failed);
      return;
    }
    entry.waiters.push(function(ok) { KobaruAudio.answerPreload(name, ok); });
  },

  kobaru_audio_uncache__deps: ['$KobaruAudio'],
  kobaru_audio_uncache: function(path) {
    var name = UTF8ToString(path);
    Object.keys(KobaruAudio.sounds).forEach(function(id) {
      if (KobaruAudio.sounds[id].path === name) {
        KobaruAudio.drop(id);
      }
    });
    delete KobaruAudio.buffers[name];
  },

  kobaru_audio_uncache_all__deps: ['$KobaruAudio'],
  kobaru_audio_uncache_all: function() {
    Object.keys(KobaruAudio.sounds).forEach(function(id) { KobaruAudio.drop(id); });
    KobaruAudio.buffers = {};
  },
});
