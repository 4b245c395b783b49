// A stand-in for the browser's Web Serial, put on the page before it loads
// (Page.addScriptToEvaluateOnNewDocument), after a line that sets
// window.fakePlotter = {points, loseAt, holdAt, garbleAt}. Its one port
// answers as an HP 7470A set up by the program's handshake: a carriage
// return for every enquiry (the character 7), and for every "OD;" the next
// of its points ("2000,1500,1"); and as a step-language plotter that is
// always ready (the character 1 for each status request) and gives the next
// point ("1000,800" as "  1000  800") for each character 48. It keeps every
// byte it receives, the options of each opening and the signals set. With
// loseAt = n it goes away at the n-th enquiry, as an unplugged port does:
// its streams fail and it fires "disconnect". With holdAt = n it answers
// the n-th enquiry only when the test calls fakePlotter.release(), once
// fakePlotter.held has settled; with garbleAt = n its stream fails with a
// framing error before it answers the n-th, on a fresh stream, as a port
// does after an error of the line.
(function () {
  var config = window.fakePlotter || {};
  var plotter = window.fakePlotter = {
    received: [], opened: [], signals: [], enquiries: 0, closed: 0, gone: false,
    points: config.points || [], loseAt: config.loseAt || 0, holdAt: config.holdAt || 0,
    garbleAt: config.garbleAt || 0
  };
  var hold;
  plotter.held = new Promise(function (resolve) { hold = resolve; });
  var port = new EventTarget();
  var serial = new EventTarget();
  var source = null;
  var line = '';
  var lost = function () { return new DOMException('The device has been lost.', 'NetworkError'); };

  function goAway() {
    plotter.gone = true;
    setTimeout(function () {
      source.error(lost());
      port.dispatchEvent(new Event('disconnect'));
    }, 0);
  }

  function answer(text) {
    source.enqueue(new Uint8Array(Array.from(text, function (c) { return c.charCodeAt(0); })));
  }

  function hear(bytes) {
    if (plotter.gone) throw lost();
    for (var b of bytes) {
      plotter.received.push(b);
      if (b === 7) {
        if (++plotter.enquiries === plotter.loseAt) {
          goAway();
        } else if (plotter.enquiries === plotter.garbleAt) {
          // A framing error, then the answer on the port's fresh stream.
          source.error(new DOMException('Framing error.', 'FramingError'));
          port.readable = new ReadableStream({start: function (c) { source = c; }});
          answer('\r');
        } else if (plotter.enquiries === plotter.holdAt) {
          plotter.release = function () { answer('\r'); };
          hold();
        } else {
          answer('\r');
        }
      } else if (b === 13) {
        if (line === 'OD;') answer((plotter.points.shift() || '0,0,0') + '\r');
        if (line === '\x11\x30') answer('\x01\r');
        if (line === '0') {
          var xy = (plotter.points.shift() || '0,0').split(',');
          answer(xy[0].padStart(6) + xy[1].padStart(5) + '\r');
        }
        line = '';
      } else {
        line += String.fromCharCode(b);
      }
    }
  }

  port.readable = null;
  port.writable = null;
  port.getInfo = function () { return {}; };
  port.open = async function (options) {
    if (plotter.gone) throw lost();
    if (port.readable) throw new DOMException('The port is already open.', 'InvalidStateError');
    plotter.opened.push(options);
    port.readable = new ReadableStream({start: function (c) { source = c; }});
    port.writable = new WritableStream({write: function (chunk) { hear(chunk); }});
  };
  port.setSignals = async function (signals) { plotter.signals.push(signals); };
  port.getSignals = async function () {
    return {clearToSend: true, dataCarrierDetect: true, dataSetReady: true, ringIndicator: false};
  };
  port.close = async function () {
    if (port.readable.locked || port.writable.locked) throw new TypeError('The port\'s streams are locked.');
    port.readable = port.writable = null;
    ++plotter.closed;
  };
  serial.requestPort = async function () { return port; };
  serial.getPorts = async function () { return [port]; };
  Object.defineProperty(navigator, 'serial', {value: serial, configurable: true});
})();
