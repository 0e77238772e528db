// The page's side of WebOverlay: boxes drawn in HTML over the canvas, styled here so the page needs
// nothing of its own, and downloads of files from the page's file system.
mergeInto(LibraryManager.library, {
    $KobaruOverlay__deps : [ '$FS' ],
    $KobaruOverlay : {
        // Open boxes, the top one last: {id, element, buttons, cancel}.
        boxes : [],
        // Keys a box took, whose release the game must not hear either.
        taken : {},
        listening : false,

        listen : function() {
            if (KobaruOverlay.listening) {
                return;
            }
            KobaruOverlay.listening = true;
            // Capturing on the window runs before the game's own key handlers, which then never hear it.
            window.addEventListener('keydown', function(event) {
                var top = KobaruOverlay.boxes[KobaruOverlay.boxes.length - 1];
                if (!top) {
                    return;
                }
                event.stopImmediatePropagation();
                KobaruOverlay.taken[event.key] = true;
                if (event.key === 'Escape') {
                    event.preventDefault();
                    KobaruOverlay.pick(top, top.cancel);
                } else if (event.key === 'Enter' || event.key === ' ') {
                    event.preventDefault();
                    var focused = top.buttons.indexOf(document.activeElement);
                    KobaruOverlay.pick(top, focused >= 0 ? focused : top.buttons.length - 1);
                }
            }, true);
            window.addEventListener('keyup', function(event) {
                if (KobaruOverlay.boxes.length === 0 && !KobaruOverlay.taken[event.key]) {
                    return;
                }
                delete KobaruOverlay.taken[event.key];
                event.stopImmediatePropagation();
            }, true);
        },

        pick : function(box, index) {
            var at = KobaruOverlay.boxes.indexOf(box);
            if (at < 0) {
                return;
            }
            KobaruOverlay.boxes.splice(at, 1);
            box.element.remove();
            var below = KobaruOverlay.boxes[KobaruOverlay.boxes.length - 1];
            if (below) {
                below.buttons[below.buttons.length - 1].focus();
            } else if (Module['canvas']) {
                Module['canvas'].focus();
            }
            _kobaruWebOverlayPicked(box.id, index);
        },

        element : function(tag, style, text) {
            var made = document.createElement(tag);
            made.style.cssText = style;
            if (text !== undefined) {
                made.textContent = text;
            }
            return made;
        },
    },

    kobaru_overlay_show_box__deps : [ '$KobaruOverlay' ],
    kobaru_overlay_show_box : function(id, title, message, labels, cancel) {
        KobaruOverlay.listen();
        var make = KobaruOverlay.element;
        var backdrop = make('div', 'position:fixed;inset:0;z-index:2147483000;display:flex;align-items:center;' +
                                       'justify-content:center;background:rgba(0,0,0,0.45);touch-action:none');
        backdrop.setAttribute('data-kobaru-box', String(id));
        var panel = make('div', 'box-sizing:border-box;max-width:min(440px,86vw);max-height:80vh;overflow:auto;' +
                                    'padding:20px 22px 16px;border-radius:12px;background:#fffaf0;color:#3a2a1a;' +
                                    'font:16px/1.4 sans-serif;box-shadow:0 8px 30px rgba(0,0,0,0.4)');
        panel.setAttribute('role', 'alertdialog');
        panel.setAttribute('aria-modal', 'true');
        var heading = make('div', 'font-size:18px;font-weight:700;margin-bottom:8px', UTF8ToString(title));
        var text = make('div', 'white-space:pre-wrap;overflow-wrap:anywhere;margin-bottom:16px;user-select:text',
                        UTF8ToString(message));
        var row = make('div', 'display:flex;flex-wrap:wrap;justify-content:flex-end;gap:10px');
        var box = {id : id, element : backdrop, buttons : [], cancel : cancel};
        UTF8ToString(labels).split('\x1f').forEach(function(label, index, all) {
            var last = index === all.length - 1;
            var button = make('button',
                              'font:inherit;padding:8px 18px;border:0;border-radius:8px;cursor:pointer;' +
                                  (last ? 'background:#d9822b;color:#fff' : 'background:#e8dccb;color:inherit'),
                              label);
            button.type = 'button';
            button.setAttribute('data-kobaru-button', String(index));
            button.addEventListener('click', function() { KobaruOverlay.pick(box, index); });
            box.buttons.push(button);
            row.appendChild(button);
        });
        panel.appendChild(heading);
        panel.appendChild(text);
        panel.appendChild(row);
        backdrop.appendChild(panel);
        document.body.appendChild(backdrop);
        KobaruOverlay.boxes.push(box);
        box.buttons[box.buttons.length - 1].focus();
    },

    kobaru_overlay_download__deps : [ '$KobaruOverlay' ],
    kobaru_overlay_download : function(path, name, mimeType) {
        var bytes;
        try {
            bytes = FS.readFile(UTF8ToString(path));
        } catch (error) {
            return 0;
        }
        var address = URL.createObjectURL(new Blob([ bytes ], {type : UTF8ToString(mimeType)}));
        var link = KobaruOverlay.element('a', 'display:none');
        link.href = address;
        link.download = UTF8ToString(name);
        document.body.appendChild(link);
        link.click();
        link.remove();
        // The download holds its own copy once it has started.
        setTimeout(function() { URL.revokeObjectURL(address); }, 60000);
        return 1;
    },
});
