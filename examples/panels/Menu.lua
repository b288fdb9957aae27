-- The catalogue's own item in the data source panel's menu: it counts the records.
counted = nil

function title()
  if counted then return 'Counted ' .. counted .. ' records' end
  return 'Count records'
end

function count()
  counted = project:size()
end

MENU.add{gettitle = 'title', onselect = 'count', where = 'DSV'}
