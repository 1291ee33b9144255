  // ---- Test mode: the frames' digests and the summary ----

  const digests = [];

  function recordFrame(bytes) {
    digests.push(crypto.subtle.digest('SHA-256', bytes));
  }

  async function finishRun(summary, timing) {
    const hashes = await Promise.all(digests);
    const lines = hashes.map((hash, n) => n + ' ' + Array.from(new Uint8Array(hash), (b) => b.toString(16).padStart(2, '0')).join(''));
    const pre = document.createElement('pre');
    pre.id = 'quil-frames';
    for (const [name, value] of Object.entries(timing)) pre.dataset[name] = value;
    pre.textContent = lines.join('\n') + (lines.length ? '\n' : '');
    document.body.append(pre);
    document.title = summary;
  }
