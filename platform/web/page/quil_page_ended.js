  // Where a desktop program's window goes when the program ends, the page
  // says that it ended (and, after a failure, what the program said last),
  // with a button that starts it again.
  function showEnded(text) {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    for (const id of ['quil-desktop', 'quil-screen']) byId(id).hidden = true;
    const ended = make('div', 'ended');
    ended.id = 'quil-ended';
    ended.append(make('p', 'ended-title', 'Quil has ended.'));
    if (text) ended.append(make('p', 'ended-text', text));
    const again = make('button', 'ended-again page-control', 'Start again');
    again.addEventListener('click', () => location.reload());
    ended.append(again);
    document.body.append(ended);
    again.focus();
  }
