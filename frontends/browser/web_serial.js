// The real plotter on the page: in a browser with Web Serial, the "Connect
// plotter" button lets the person choose a serial port (the browser asks,
// on the click), and from then on main menu choices 2 and 3 open it in
// place of the emulated plotter; "Disconnect" gives COM1 back to the
// emulated plotter. Linked into torv.js ahead of the program, beside
// torv_page.js. web_serial.cpp drives the port through Module.torvSerial;
// the flow control, the time-outs and the messages are the program's:
// this side only opens, reads, writes and closes.
//
// Tests put their own navigator.serial on the page before it loads.

var torvSerial = {
  port: null,        // the port chosen, or null: the emulated plotter
  name: '',
  session: null,     // while the program has the port open
  closing: Promise.resolve()
};

function torvSerialName(port) {
  var info = port.getInfo ? port.getInfo() : {};
  var hex = function (n) { return (n + 0x10000).toString(16).slice(1); };
  return 'Web Serial port' + (info.usbVendorId !== undefined ?
    ' ' + hex(info.usbVendorId) + ':' + hex(info.usbProductId || 0) : '');
}

// Errors of the line that leave the port working: the browser gives the
// port a fresh stream, and the bytes they spoilt are gone, as a tty that
// does not check parity passes over them.
var torvSerialLineErrors = ['BreakError', 'FramingError', 'ParityError', 'BufferOverrunError'];

// What the port sends, kept until the program takes it; a port whose
// stream ends or fails otherwise while open has gone away.
function torvSerialReadAll(s) {
  return (async function () {
    for (;;) {
      try {
        var r = await s.reader.read();
        if (r.done) break;
        if (r.value && r.value.length) s.received.push(r.value);
        s.wake();
      } catch (err) {
        if (s.closed || !err || torvSerialLineErrors.indexOf(err.name) < 0 || !s.port.readable) break;
        s.reader = s.port.readable.getReader();
      }
    }
    if (!s.closed) s.lost = true;
    s.wake();
  })();
}

// The port goes away under the program: it hears that the device hung up.
function torvSerialLose(s) {
  s.lost = true;
  s.wake();
}

Module.torvSerial = {
  chosen: function () { return torvSerial.port ? torvSerial.name : null; },

  // '' when the port is open, else the reason.
  open: async function (options, rtsLow) {
    await torvSerial.closing;
    var port = torvSerial.port;
    if (!port) return 'the port is no longer connected';
    try {
      await port.open(options);
    } catch (err) {
      return String(err && err.message || err);
    }
    // Ports without modem lines cannot set them; they send as they are.
    try {
      await port.setSignals({dataTerminalReady: true, requestToSend: !rtsLow});
    } catch (err) {}
    var s = {port: port, received: [], lost: false, closed: false, wake: function () {}};
    s.reader = port.readable.getReader();
    s.writer = port.writable.getWriter();
    s.reading = torvSerialReadAll(s);
    torvSerial.session = s;
    torvSerialShow();
    return '';
  },

  // 0 sent, 1 not taken within timeoutMs, 2 the port went away.
  send: async function (bytes, timeoutMs) {
    var s = torvSerial.session;
    if (!s || s.lost) return 2;
    var timer;
    var late = new Promise(function (resolve) { timer = setTimeout(function () { resolve(1); }, timeoutMs); });
    var sent = (async function () {
      try {
        await s.writer.ready;
        await s.writer.write(bytes);
        return 0;
      } catch (err) {
        torvSerialLose(s);
        return 2;
      }
    })();
    var result = await Promise.race([sent, late]);
    clearTimeout(timer);
    return result;
  },

  // Settles once bytes have arrived (or the port went away), at the latest after waitMs.
  arrival: function (waitMs) {
    var s = torvSerial.session;
    if (!s || s.received.length || s.lost) return Promise.resolve();
    return new Promise(function (resolve) {
      var timer = setTimeout(resolve, waitMs);
      s.wake = function () {
        clearTimeout(timer);
        s.wake = function () {};
        resolve();
      };
    });
  },

  // Up to size bytes that have arrived; null once the port has gone away
  // and everything it sent is taken.
  take: function (size) {
    var s = torvSerial.session;
    if (!s) return null;
    var out = new Uint8Array(size), n = 0;
    while (s.received.length && n < size) {
      var chunk = s.received[0];
      var part = chunk.subarray(0, size - n);
      out.set(part, n);
      n += part.length;
      if (part.length === chunk.length) s.received.shift();
      else s.received[0] = chunk.subarray(part.length);
    }
    if (n === 0 && s.lost) return null;
    return out.subarray(0, n);
  },

  clearToSend: async function () {
    var s = torvSerial.session;
    if (!s || s.lost) return 1;
    try {
      return (await s.port.getSignals()).clearToSend ? 1 : 0;
    } catch (err) {
      return 1;
    }
  },

  // What was written has gone (each write was awaited); the port closes in
  // the background, and the next opening waits for it.
  close: function () {
    var s = torvSerial.session;
    if (!s) return;
    torvSerial.session = null;
    s.closed = true;
    torvSerial.closing = (async function () {
      try { await s.reader.cancel(); } catch (err) {}
      await s.reading;
      try { s.reader.releaseLock(); } catch (err) {}
      try { await s.writer.close(); } catch (err) {}
      try { s.writer.releaseLock(); } catch (err) {}
      try { await s.port.close(); } catch (err) {}
    })();
    torvSerialShow();
  }
};

// The port is no longer the plotter's: the program, if it has it open,
// hears that it hung up, and COM1 holds the emulated plotter again.
function torvSerialForget(why) {
  var s = torvSerial.session;
  torvSerial.port = null;
  if (s) torvSerialLose(s);
  if (why) torvNote(why);
  torvSerialShow();
}

function torvSerialShow() {
  var button = document.getElementById('connect-plotter');
  var state = document.getElementById('plotter-state');
  if (!button || !navigator.serial) return;
  button.textContent = torvSerial.port ? 'Disconnect' : 'Connect plotter';
  state.textContent = torvSerial.port ? 'COM1: the plotter on ' + torvSerial.name +
    (torvSerial.session ? ' (in use)' : '') : 'COM1: the emulated plotter';
}

function torvSerialClicked() {
  document.getElementById('canvas').focus();
  if (torvSerial.port) {
    torvSerialForget('');
    return;
  }
  // The browser asks which port, on this click.
  navigator.serial.requestPort().then(function (port) {
    torvSerial.port = port;
    torvSerial.name = torvSerialName(port);
    port.addEventListener('disconnect', function () {
      if (port === torvSerial.port)
        torvSerialForget('The plotter\'s serial port went away; COM1 holds the emulated plotter again.');
    });
    torvSerialShow();
  }, function (err) {
    if (err && err.name !== 'NotFoundError') torvNote('No serial port: ' + (err.message || err));
  });
}

window.addEventListener('DOMContentLoaded', function () {
  var place = document.getElementById('plotter');
  if (!place) return;
  var button = document.createElement('button');
  button.id = 'connect-plotter';
  var state = document.createElement('span');
  state.id = 'plotter-state';
  place.appendChild(button);
  place.appendChild(state);
  if (!navigator.serial) {
    button.textContent = 'Connect plotter';
    button.disabled = true;
    state.textContent = 'COM1: the emulated plotter (this browser has no Web Serial)';
    return;
  }
  button.addEventListener('click', torvSerialClicked);
  torvSerialShow();
});
